// The waiter: runs the program with its parameters as separate words, waits, then starts the clock.
#include "platform/launcher/RunThenRestart.h"
#include "platform/launcher/PosixLauncher.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>
#include <thread>

namespace {

bool waitForFile(const TempFolder &folder, const std::string &name, int msec = 10000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
    while (!folder.exists(name)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int endedPid()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

} // namespace

TEST(RunThenRestart, ArgumentsStaySeparate)
{
    RunThenRestart r{"/x/waiter", "/x/horavox", 42, "~/bin/run.sh", "FULL \"two words\" ;rm", "/home/u"};
    EXPECT_EQ(r.arguments(), (std::vector<std::string>{"/x/waiter", "42", "/x/horavox", "/home/u/bin/run.sh",
                                                       "FULL", "two words", ";rm"}));
    EXPECT_EQ(RunThenRestart::waiterBeside("/opt/horavox/bin/horavox"),
              "/opt/horavox/bin/horavox-run-then-restart");
    EXPECT_FALSE(RunThenRestart{}.start());
}

TEST(RunThenRestart, RunsTheProgramThenStartsTheClockAgain)
{
    TempFolder home;
    // The "clock" notes that it was started after the program had finished.
    const std::string clock =
        home.write("clock", "#!/bin/sh\n[ -e \"$0.dir/ran\" ] && touch \"$0.dir/restarted-after\"\n", 0755);
    std::filesystem::create_directory(home.file("clock.dir"));
    const std::string program = home.write("program",
                                           "#!/bin/sh\nsleep 0.2\nfor a in \"$@\"; do printf '[%s]' \"$a\"; "
                                           "done > \"$0.out\"\ntouch \"$(dirname \"$0\")/clock.dir/ran\"\n",
                                           0755);
    // No terminal on PATH (the system's own, an xterm, is left out): the program runs directly.
    std::filesystem::create_directory(home.file("bin"));
    for (const char *tool : {"sleep", "touch", "dirname"})
        std::filesystem::create_symlink(std::string("/usr/bin/") + tool,
                                        home.file(std::string("bin/") + tool));
    setenv("PATH", home.file("bin").c_str(), 1);
    const RunThenRestart r{HORAVOX_WAITER, clock, endedPid(), program, "FULL \"x; touch pwned\"",
                           home.path()};
    ASSERT_TRUE(r.start());
    ASSERT_TRUE(waitForFile(home, "clock.dir/restarted-after"));
    EXPECT_EQ(home.read("program.out"), "[FULL][x; touch pwned]");
    EXPECT_FALSE(home.exists("pwned"));
}

TEST(RunThenRestart, UsesTheTerminalWhenThereIsOne)
{
    TempFolder home;
    std::filesystem::create_directory(home.file("bin"));
    home.write("bin/x-terminal-emulator",
               "#!/bin/sh\nprintf '%s|' \"$@\" > \"$TERM_LOG\"\n[ \"$1\" = -e ] && shift && exec \"$@\"\n",
               0755);
    setenv("TERM_LOG", home.file("terminal").c_str(), 1);
    setenv("PATH", (home.file("bin") + ":/usr/bin:/bin").c_str(), 1);
    const std::string clock = home.write("clock", "#!/bin/sh\ntouch \"$0.started\"\n", 0755);
    const RunThenRestart r{HORAVOX_WAITER, clock, endedPid(), "/bin/echo", "a b", home.path()};
    ASSERT_TRUE(r.start());
    ASSERT_TRUE(waitForFile(home, "clock.started"));
    EXPECT_EQ(home.read("terminal"), "-e|/bin/echo|a|b|");
}
