// The data folder: the environment decides, and the folder is made on first use.
#include "platform/DataFolder.h"
#include "platform/HomeFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

// Points the process's environment at a temporary folder and checks what dataFolder() returns or
// throws, and what homeFolder() falls back to. HORAVOX_HOME is used as it stands, even with HOME
// set; the other two get horavox or .config/horavox added. The variables outlive a case, so each
// case that sets HORAVOX_HOME clears it again.
TEST(DataFolder, OrderOfChoice)
{
    TempFolder base;
    unsetenv("HORAVOX_HOME");
    setenv("XDG_CONFIG_HOME", base.file("xdg").c_str(), 1);
    EXPECT_EQ(dataFolder(), base.file("xdg/horavox"));
    struct stat st
    {
    };
    ASSERT_EQ(stat(base.file("xdg/horavox").c_str(), &st), 0);
    // Owner only: a plain mkdir with 0777 under the usual umask 022 would show 0755.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", base.path().c_str(), 1);
    EXPECT_EQ(dataFolder(), base.file(".config/horavox"));
    EXPECT_EQ(homeFolder(), base.path());
    setenv("HORAVOX_HOME", base.file("own/").c_str(), 1);
    EXPECT_EQ(dataFolder(), base.file("own"));
    unsetenv("HORAVOX_HOME");
}

TEST(DataFolder, AFileInItsPlaceOrAFolderThatCannotBeMadeIsSaid)
{
    TempFolder base;
    // "plain" is written first, so "plain/below" then has a file as its parent.
    const std::pair<std::string, const char *> cases[] = {
        {base.write("plain", "x"), "but that is a file, not a folder"},
        {base.file("plain/below"), "could not be made: Not a directory"},
    };
    for (const auto &[folder, says] : cases) {
        setenv("HORAVOX_HOME", folder.c_str(), 1);
        try {
            dataFolder();
            ADD_FAILURE() << folder;
        } catch (const ENoDataFolder &e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
    unsetenv("HORAVOX_HOME");
}

TEST(DataFolder, WithoutHomeTheUsersEntryIsTheHome)
{
    const char *saved = std::getenv("HOME");
    // Copied, as unsetenv may leave the pointer from getenv dangling.
    const std::string before = saved ? saved : "";
    unsetenv("HOME");
    const auto home = homeFolder();
    ASSERT_TRUE(home.has_value());
    EXPECT_NE(*home, "/tmp");
    if (saved)
        setenv("HOME", before.c_str(), 1);
}
