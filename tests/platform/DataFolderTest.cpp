// The data folder: the environment decides, and the folder is made on first use.
#include "platform/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

TEST(DataFolder, OrderOfChoice)
{
    char tmpl[] = "/tmp/horavox-data-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string base = tmpl;
    unsetenv("HORAVOX_HOME");
    setenv("XDG_CONFIG_HOME", (base + "/xdg").c_str(), 1);
    EXPECT_EQ(dataFolder(), base + "/xdg/horavox");
    struct stat st
    {
    };
    ASSERT_EQ(stat((base + "/xdg/horavox").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", base.c_str(), 1);
    EXPECT_EQ(dataFolder(), base + "/.config/horavox");
    setenv("HORAVOX_HOME", (base + "/own/").c_str(), 1);
    EXPECT_EQ(dataFile("Alarm.REc"), base + "/own/Alarm.REc");
    unsetenv("HORAVOX_HOME");
    std::system(("rm -rf '" + base + "'").c_str());
}
