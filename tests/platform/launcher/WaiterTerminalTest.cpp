// The waiter with the real xterm as the terminal: an alarm text holding shell syntax runs only the file
// it names. (xterm runs a single word after -e through the shell; the waiter never gives it one.)
#include "platform/launcher/RunThenRestart.h"
#include "tests/platform/launcher/ProcessHelpers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// The server goes with the test, however the test ends.
struct ServerGuard
{
    pid_t pid = -1;
    ~ServerGuard()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace

TEST(WaiterTerminal, AProgramNameWithShellSyntaxRunsOnlyTheNamedFile)
{
    if (::access("/usr/bin/xterm", X_OK) != 0 || ::access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "xterm or Xvfb is not installed";
    TempFolder home;
    // An X server of its own: Xvfb writes the display number it chose to the pipe.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const std::string fd = std::to_string(pipeFds[1]);
    const char *xvfbArgs[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ServerGuard xvfb;
    ASSERT_EQ(
        posix_spawn(&xvfb.pid, "/usr/bin/Xvfb", &actions, nullptr, const_cast<char **>(xvfbArgs), environ),
        0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    char number[16] = {};
    ASSERT_GT(::read(pipeFds[0], number, sizeof number - 1), 0);
    ::close(pipeFds[0]);
    setenv("DISPLAY", (":" + std::string(number, std::strcspn(number, "\n"))).c_str(), 1);

    std::filesystem::create_directory(home.file("bin"));
    std::filesystem::create_symlink("/usr/bin/xterm", home.file("bin/x-terminal-emulator"));
    setenv("PATH", (home.file("bin") + ":/usr/bin:/bin").c_str(), 1);
    // The file the alarm names has shell syntax in its name; run through a shell (in the home folder,
    // the programs' working folder), the text after the ";" would make "pwned".
    const std::string name = "x;touch${IFS}pwned";
    home.write(name, "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n", 0755);
    const std::string clock = home.write("clock", "#!/bin/sh\ntouch \"$0.started\"\n", 0755);
    const RunThenRestart r{HORAVOX_WAITER, clock,       endedPid(), home.file(name), "",
                           home.path(),    home.path(), {}};
    ASSERT_TRUE(r.start());
    EXPECT_TRUE(waitForFile(home, "clock.started", 30000));
    EXPECT_TRUE(home.exists("ran"));
    EXPECT_FALSE(home.exists("pwned"));
}
