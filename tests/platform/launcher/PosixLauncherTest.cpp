// The launcher against real processes: codes, quotes, documents, and the instance table.
#include "platform/launcher/PosixLauncher.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Starts real programs and scripts through the launcher, then checks the returned numbers and the
// files the scripts leave behind. A successful start gives an instance number of 32 or more, and a
// failed one gives an error code instead. pidOf yields the process id while the child runs and
// nothing once it has ended, so the tests use this helper to poll for that change before they read
// a script's output.
template <typename F> bool waitFor(F predicate, int msec = 5000)
{
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
    // The condition is tested before the time, so it is checked at least once even with a limit of
    // zero.
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

TEST(PosixLauncher, StartsAndForgetsEndedChildren)
{
    TempFolder home;
    PosixLauncher launcher(home.path());
    const std::uint16_t instance = launcher.WinExec("/bin/true", Launcher::SW_SHOWNORMAL);
    ASSERT_GE(instance, 32);
    EXPECT_TRUE(waitFor([&] { return !launcher.pidOf(instance); }));

    const std::uint16_t sleeper = launcher.WinExec("/bin/sleep 30", Launcher::SW_SHOWMINNOACTIVE);
    ASSERT_GE(sleeper, 32);
    const auto pid = launcher.pidOf(sleeper);
    // The signal below needs a real process id, so the test stops here if there is none.
    ASSERT_TRUE(pid);
    EXPECT_NE(sleeper, instance); // numbers are not handed out again
    ::kill(*pid, SIGTERM);
    EXPECT_TRUE(waitFor([&] { return !launcher.pidOf(sleeper); }));
    // 2 lies below 32, so it cannot be the number of a started program.
    EXPECT_FALSE(launcher.pidOf(2));
}

TEST(PosixLauncher, ErrorCodes)
{
    TempFolder home;
    home.write("notes.txt", "text");
    // The literal is split after \x7f because E is a hex digit and would otherwise be read as part
    // of the escape. The file is executable and begins with the ELF mark, but no valid header
    // follows.
    home.write("garbage",
               "\x7f"
               "ELF not really",
               0755);
    std::filesystem::create_directory(home.file("folder"));
    home.write("locked", "#!/bin/sh\n", 0755);
    // An opener that cannot be found: a document then cannot be opened.
    PosixLauncher launcher(home.path(), "/nonexistent/opener");
    // A missing file in an existing folder is FileNotFound. A missing folder, or a plain file used
    // as one as in notes.txt/x, is PathNotFound. notes.txt itself is not executable, so it counts
    // as a document, and without an opener it ends as NotAProgram.
    const std::pair<std::string, std::uint16_t> cases[] = {
        {"", Launcher::FileNotFound},
        {"true", Launcher::FileNotFound}, // bare words are never looked up on PATH
        {"/no/such/folder/program", Launcher::PathNotFound},
        {home.file("missing"), Launcher::FileNotFound},
        {home.file("notes.txt/x"), Launcher::PathNotFound},
        {home.file("folder"), Launcher::AccessDenied},
        {home.file("garbage"), Launcher::NotAProgram},
        {"/dev/null", Launcher::NotAProgram},
        {home.file("notes.txt"), Launcher::NotAProgram},
    };
    for (const auto &[line, code] : cases)
        EXPECT_EQ(launcher.WinExec(line, Launcher::SW_SHOWNORMAL), code) << line;
}

TEST(PosixLauncher, QuotesGroupWordsAndNothingGoesThroughAShell)
{
    TempFolder home;
    // The script puts each argument in brackets, so the output shows where one word ends and the
    // next begins.
    const std::string script =
        home.write("args.sh",
                   "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$HOME_OUT\"\n"
                   "pwd > \"$HOME_OUT.pwd\"\n",
                   0755);
    // Set before the launcher is made, because programs get the environment as it was at that
    // moment.
    setenv("HOME_OUT", home.file("out").c_str(), 1);
    PosixLauncher launcher(home.path());
    // $(touch pwned) is split at its blank into two plain words, and ~/ is expanded in a parameter
    // as well as in the program name.
    const auto instance =
        launcher.WinExec("~/args.sh \"two words\" $(touch pwned) ';' ~/x", Launcher::SW_SHOWNORMAL);
    ASSERT_GE(instance, 32);
    ASSERT_TRUE(waitFor([&] { return !launcher.pidOf(instance); }));
    EXPECT_EQ(home.read("out"), "[two words][$(touch][pwned)][;][" + home.path() + "/x]");
    EXPECT_EQ(home.read("out.pwd"), home.path() + "\n"); // programs start in the home folder
    EXPECT_FALSE(home.exists("pwned"));

    // Relative to the home folder, and a whole name with blanks given as one word.
    home.write("with blank.sh", "#!/bin/sh\necho ran > \"$HOME_OUT\"\n", 0755);
    // start takes words that are already split, so the blank stays in the name. This path passes
    // through the script as if it were a folder, and the ".." does not cancel that out.
    const auto blank = launcher.start({"with blank.sh/../with blank.sh"}, Launcher::SW_SHOWNORMAL);
    EXPECT_EQ(blank, Launcher::PathNotFound);
    // The leading "./" supplies the slash without which a name is not taken as a path.
    const auto whole = launcher.start({"./with blank.sh"}, Launcher::SW_SHOWNORMAL);
    ASSERT_GE(whole, 32);
    ASSERT_TRUE(waitFor([&] { return !launcher.pidOf(whole); }));
    EXPECT_EQ(home.read("out"), "ran\n");
}

TEST(PosixLauncher, DocumentsOpenWithTheDesktopsApplication)
{
    TempFolder home;
    const std::string opener = home.write("opener", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$OPENED\"\n", 0755);
    setenv("OPENED", home.file("opened").c_str(), 1);
    const std::string picture = home.write("my picture.png", "not really");
    PosixLauncher launcher(home.path(), opener);
    // The picture is not executable, so the opener runs with its path as the only argument; the
    // second word is dropped.
    const auto instance = launcher.start({picture, "--ignored"}, Launcher::SW_SHOWNORMAL);
    ASSERT_GE(instance, 32);
    ASSERT_TRUE(waitFor([&] { return !launcher.pidOf(instance); }));
    EXPECT_EQ(home.read("opened"), picture + "|");
}

TEST(PosixLauncher, NumbersOfAnEarlierRunMatchNothingAndAreNotHandedOut)
{
    TempFolder home;
    PosixLauncher launcher(home.path());
    // Reserved numbers have no process behind them, so pidOf finds nothing for them, and the next
    // start skips 32 and 33 and gets 34.
    launcher.reserve(32);
    launcher.reserve(33);
    EXPECT_FALSE(launcher.pidOf(32));
    const auto instance = launcher.WinExec("/bin/sleep 30", Launcher::SW_SHOWNORMAL);
    EXPECT_EQ(instance, 34);
    const auto pid = launcher.pidOf(instance);
    ASSERT_TRUE(pid);
    ::kill(*pid, SIGKILL);
    EXPECT_TRUE(waitFor([&] { return !launcher.pidOf(instance); }));
    // 34 is free of its process by now but is not used again, so this start gets 35.
    EXPECT_EQ(launcher.WinExec("/bin/true", Launcher::SW_SHOWNORMAL), 35);
}

TEST(PosixLauncher, FindFile)
{
    TempFolder home;
    home.write("notes.txt", "x");
    std::filesystem::create_directory(home.file("dir"));
    PosixLauncher launcher(home.path());
    EXPECT_EQ(launcher.findFile("~/notes.txt"), home.file("notes.txt"));
    EXPECT_EQ(launcher.findFile("./notes.txt"), home.path() + "/./notes.txt");
    EXPECT_EQ(launcher.findFile(home.file("notes.txt")), home.file("notes.txt"));
    EXPECT_FALSE(launcher.findFile("notes.txt")); // no slash
    // A folder is not accepted, even though the path exists.
    EXPECT_FALSE(launcher.findFile("~/dir"));
    EXPECT_FALSE(launcher.findFile("~/missing"));
}

TEST(PosixLauncher, ProgramsGetTheEnvironmentTheClockWasStartedWith)
{
    TempFolder home;
    // The variable has to be absent when the launcher is made, so that its later value can be told
    // apart from the environment at that moment.
    unsetenv("QT_QPA_PLATFORM");
    PosixLauncher launcher(home.path());
    // What the clock sets for its own toolkit after the launcher was made.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // ${QT_QPA_PLATFORM-unset} prints "unset" only if the variable is missing; an empty value
    // would give "[]".
    const std::string script = home.write(
        "env.sh", "#!/bin/sh\necho \"[${QT_QPA_PLATFORM-unset}]\" > \"$(dirname \"$0\")/env.out\"\n", 0755);
    ASSERT_GE(launcher.WinExec(script, Launcher::SW_SHOWNORMAL), 32);
    // Waits for the content and not just for the file, since the shell creates the file before
    // echo fills it.
    EXPECT_TRUE(waitFor([&] { return home.read("env.out") == "[unset]\n"; })) << home.read("env.out");
    // Environment changes last for the whole test process, so the variable is removed again for
    // later tests.
    unsetenv("QT_QPA_PLATFORM");
}
