// The login entry: what entries on disk (ours or made by hand) say, the Exec line for odd program paths,
// the folder found from the environment, and a choice that cannot be carried out showing as not made.
#include "options/AutostartEntry.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

using State = AutostartEntry::State;

constexpr const char *kName = "org.horavox.HoraVox.desktop";

struct FileCase
{
    const char *what;
    const char *text;
    State state;
};

class AutostartEntryReadTest : public ::testing::TestWithParam<FileCase>
{
};

TEST_P(AutostartEntryReadTest, SaysWhatTheFileOnDiskSays)
{
    TempFolder folder;
    folder.write(kName, GetParam().text);
    EXPECT_EQ(AutostartEntry(folder.path(), "/usr/bin/horavox").read(), GetParam().state) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, AutostartEntryReadTest,
    ::testing::Values(
        FileCase{"made by hand", "[Desktop Entry]\nType=Application\nExec=horavox\n", {true, false}},
        FileCase{"minimized, spaces around the equals sign",
                 "[Desktop Entry]\nExec = horavox  -iconic\n",
                 {true, true}},
        FileCase{
            "-iconic quoted", "[Desktop Entry]\nExec=\"/opt/Hora Vox/horavox\" \"-iconic\"\n", {true, true}},
        FileCase{"-iconic as the program's own name is no option",
                 "[Desktop Entry]\nExec=-iconic\n",
                 {true, false}},
        FileCase{"hidden", "[Desktop Entry]\nExec=horavox -iconic\nHidden=true\n", {false, false}},
        FileCase{"turned off the GNOME way",
                 "[Desktop Entry]\nExec=horavox\nX-GNOME-Autostart-enabled=false\n",
                 {false, false}},
        FileCase{"keys of another group count for nothing",
                 "[Desktop Entry]\nExec=horavox\n[Desktop Action Quit]\nExec=horavox -iconic\nHidden=true\n",
                 {true, false}},
        FileCase{
            "Windows line ends", "[Desktop Entry]\r\nExec=horavox -iconic\r\nHidden=false\r\n", {true, true}},
        FileCase{"empty", "", {true, false}}));

TEST(AutostartEntryTest, NoFileOrAFolderInItsPlaceIsOff)
{
    TempFolder folder;
    const AutostartEntry entry(folder.path(), "/usr/bin/horavox");
    EXPECT_EQ(entry.read(), State{});
    std::filesystem::create_directory(folder.file(kName));
    EXPECT_EQ(entry.read(), State{});
}

// Program paths that need the Exec line's quoting and the file's escapes; each line as the freedesktop
// rules write it, and split back into the same words.
struct ExecCase
{
    const char *program;
    const char *line;
};

class AutostartEntryExecTest : public ::testing::TestWithParam<ExecCase>
{
};

TEST_P(AutostartEntryExecTest, WritesAnExecLineThatGivesThePathBack)
{
    const AutostartEntry entry("/tmp", GetParam().program);
    const std::string text = entry.text(true);
    const auto at = text.find("\nExec=");
    ASSERT_NE(at, std::string::npos);
    const std::string line = text.substr(at + 6, text.find('\n', at + 1) - at - 6);
    EXPECT_EQ(line, GetParam().line);
    const std::vector<std::string> words{GetParam().program, "-iconic"};
    EXPECT_EQ(AutostartEntry::execWords(line), words);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AutostartEntryExecTest,
    ::testing::Values(ExecCase{"/usr/bin/horavox", "/usr/bin/horavox -iconic"},
                      ExecCase{"/opt/Hora Vox/horavox", "\"/opt/Hora Vox/horavox\" -iconic"},
                      ExecCase{"/home/a/100%/horavox", "/home/a/100%%/horavox -iconic"},
                      ExecCase{"/home/a/\"x\" $HOME `id` \\n/horavox",
                               "\"/home/a/\\\\\"x\\\\\" \\\\$HOME \\\\`id\\\\` \\\\\\\\n/horavox\" -iconic"},
                      ExecCase{"/home/a/dir;rm -rf ~/horavox", "\"/home/a/dir;rm -rf ~/horavox\" -iconic"}));

TEST(AutostartEntryTest, APathTheFileCannotHoldIsReplacedByTheProgramsName)
{
    for (const char *program : {"/home/a/\xff/horavox", "/home/a/line\nbreak/horavox", ""}) {
        const std::string text = AutostartEntry("/tmp", program).text(false);
        EXPECT_NE(text.find("\nExec=horavox\nTryExec=horavox\n"), std::string::npos) << text;
    }
}

TEST(AutostartEntryTest, ChoosingWritesRemovesAndIsReadBack)
{
    TempFolder home;
    // The folder is made when it is not there yet.
    const AutostartEntry entry(home.file("config/autostart"), "/usr/bin/horavox");
    EXPECT_EQ(entry.choose({true, false}).state, (State{true, false}));
    EXPECT_EQ(home.read(std::string("config/autostart/") + kName).find("Exec=/usr/bin/horavox\n") !=
                  std::string::npos,
              true);
    auto outcome = entry.choose({true, true});
    EXPECT_EQ(outcome.state, (State{true, true}));
    EXPECT_FALSE(outcome.failure);
    outcome = entry.choose({false, true});
    EXPECT_EQ(outcome.state, State{});
    EXPECT_FALSE(outcome.failure);
    EXPECT_FALSE(home.exists(std::string("config/autostart/") + kName));
    // Off again when there is nothing to remove: no complaint.
    EXPECT_FALSE(entry.choose({false, false}).failure);
}

TEST(AutostartEntryTest, AFolderThatCannotBeMadeIsSaidAndTheChoiceShowsAsNotMade)
{
    // A file where the folder should be: no one, root included, can make the folder.
    TempFolder home;
    home.write("config", "not a folder");
    const AutostartEntry entry(home.file("config/autostart"), "/usr/bin/horavox");
    const auto outcome = entry.choose({true, true});
    EXPECT_EQ(outcome.state, State{});
    ASSERT_TRUE(outcome.failure);
    EXPECT_NE(outcome.failure->find(home.file("config/autostart")), std::string::npos) << *outcome.failure;
    EXPECT_NE(outcome.failure->find("Not a directory"), std::string::npos) << *outcome.failure;
}

// The environment variable set for one test, and put back.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const char *value) : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char *m_name;
    std::optional<std::string> m_old;
};

TEST(AutostartEntryTest, TheFolderIsUnderXdgConfigHomeWhenThatIsAnAbsolutePath)
{
    ScopedEnv home("HOME", "/home/ada");
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/srv/conf");
        EXPECT_EQ(AutostartEntry::userFolder(), "/srv/conf/autostart");
    }
    for (const char *config : {"conf", "", static_cast<const char *>(nullptr)}) {
        ScopedEnv set("XDG_CONFIG_HOME", config);
        EXPECT_EQ(AutostartEntry::userFolder(), "/home/ada/.config/autostart") << (config ? config : "unset");
    }
}

} // namespace
