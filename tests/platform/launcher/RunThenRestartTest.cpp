// The waiter: runs the program by its full path with its parameters as separate words, waits, then
// starts the clock; a terminal is given only words the clock made.
#include "platform/launcher/RunThenRestart.h"
#include "platform/launcher/PosixLauncher.h"
#include "platform/launcher/WaiterJob.h"
#include "tests/platform/launcher/ProcessHelpers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

TEST(RunThenRestart, TheJobHoldsTheWordsAndTheTerminalNone)
{
    TempFolder home;
    home.write("bin/run.sh", "", 0755);
    std::filesystem::create_directories(home.file("bin"));
    home.write("bin/run.sh", "#!/bin/sh\n", 0755);
    RunThenRestart r{"/x/waiter", "/x/horavox", 42, "~/bin/run.sh", "FULL \"two words\" ;rm",
                     home.path(), home.path(),  {}};
    EXPECT_EQ(r.programWords(),
              (std::vector<std::string>{home.file("bin/run.sh"), "FULL", "two words", ";rm"}));
    EXPECT_EQ(r.arguments("/run/job"), (std::vector<std::string>{"/x/waiter", "42", "/run/job"}));
    // A bare word is never looked up on PATH, and a missing file runs nothing.
    EXPECT_TRUE((RunThenRestart{"/x/waiter", "/x/horavox", 42, "sh", "", home.path(), home.path(), {}}
                     .programWords()
                     .empty()));
    EXPECT_TRUE((RunThenRestart{"/x/waiter", "/x/horavox", 42, "/no/such", "", home.path(), home.path(), {}}
                     .programWords()
                     .empty()));
    EXPECT_FALSE(RunThenRestart{}.start());
}

TEST(RunThenRestart, AJobFileIsPrivateAndReadBackWhole)
{
    TempFolder folder;
    const WaiterJob job{"/x/horavox", {"/bin/echo", "a b", ";"}};
    const std::string path = job.writeTo(folder.path());
    ASSERT_FALSE(path.empty());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const auto back = WaiterJob::readFrom(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->clock, job.clock);
    EXPECT_EQ(back->program, job.program);
    // Damaged or foreign files are no job: cut short, no mark, a relative program, open to others.
    EXPECT_FALSE(WaiterJob::decode(job.encode().substr(0, 20)).has_value());
    EXPECT_FALSE(WaiterJob::decode(std::string("x\0/c\0/p\0", 8)).has_value());
    EXPECT_FALSE(WaiterJob::decode(WaiterJob{"/c", {"rel/p"}}.encode()).has_value());
    ::chmod(path.c_str(), 0644);
    EXPECT_FALSE(WaiterJob::readFrom(path).has_value());
}

TEST(RunThenRestart, RunsTheProgramThenStartsTheClockAgain)
{
    TempFolder home;
    // The "clock" notes that it was started after the program had finished.
    const std::string clock = home.write(
        "clock", "#!/bin/sh\nPATH=/usr/bin:/bin\n[ -e \"$0.dir/ran\" ] && touch \"$0.dir/restarted-after\"\n",
        0755);
    std::filesystem::create_directory(home.file("clock.dir"));
    const std::string program =
        home.write("program",
                   "#!/bin/sh\nPATH=/usr/bin:/bin\nsleep 0.2\nfor a in \"$@\"; do "
                   "printf '[%s]' \"$a\"; done > \"$0.out\"\ntouch \"$(dirname \"$0\")/clock.dir/ran\"\n",
                   0755);
    // No terminal on PATH (whether or not the machine has one): the program runs directly.
    std::filesystem::create_directory(home.file("empty-bin"));
    setenv("PATH", home.file("empty-bin").c_str(), 1);
    const RunThenRestart r{HORAVOX_WAITER, clock,       endedPid(), program, "FULL \"x; touch pwned\"",
                           home.path(),    home.path(), {}};
    ASSERT_TRUE(r.start());
    ASSERT_TRUE(waitForFile(home, "clock.dir/restarted-after"));
    EXPECT_EQ(home.read("program.out"), "[FULL][x; touch pwned]");
    EXPECT_FALSE(home.exists("pwned"));
    // The job file is gone with the run.
    for (const auto &entry : std::filesystem::directory_iterator(home.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("horavox-dos-", 0), std::string::npos);
}

TEST(RunThenRestart, TheTerminalGetsOnlyTheWaiterAndTheJobFile)
{
    TempFolder home;
    std::filesystem::create_directory(home.file("bin"));
    // A terminal that records its words, then runs them as a terminal does.
    home.write("bin/x-terminal-emulator",
               "#!/bin/sh\nprintf '%s|' \"$@\" > \"$TERM_LOG\"\n[ \"$1\" = -e ] && shift && exec \"$@\"\n",
               0755);
    setenv("TERM_LOG", home.file("terminal").c_str(), 1);
    setenv("PATH", (home.file("bin") + ":/usr/bin:/bin").c_str(), 1);
    const std::string clock = home.write("clock", "#!/bin/sh\ntouch \"$0.started\"\n", 0755);
    const std::string program = home.write("program", "#!/bin/sh\nprintf '%s' \"$*\" > \"$0.out\"\n", 0755);
    const RunThenRestart r{HORAVOX_WAITER, clock, endedPid(), program, "a b", home.path(), home.path(), {}};
    ASSERT_TRUE(r.start());
    ASSERT_TRUE(waitForFile(home, "clock.started"));
    EXPECT_EQ(home.read("program.out"), "a b");
    const std::string words = home.read("terminal");
    EXPECT_EQ(words.rfind(std::string("-e|") + HORAVOX_WAITER + "|" + home.path() + "/horavox-dos-", 0), 0u)
        << words;
    EXPECT_EQ(words.find("program"), std::string::npos);
}

TEST(RunThenRestart, ATerminalThatCannotOpenItsWindowStillLetsTheProgramRun)
{
    TempFolder home;
    std::filesystem::create_directory(home.file("bin"));
    home.write("bin/x-terminal-emulator", "#!/bin/sh\necho 'cannot open display' >&2\nexit 1\n", 0755);
    setenv("PATH", (home.file("bin") + ":/usr/bin:/bin").c_str(), 1);
    const std::string clock = home.write("clock", "#!/bin/sh\ntouch \"$0.started\"\n", 0755);
    const std::string program = home.write("program", "#!/bin/sh\ntouch \"$0.ran\"\n", 0755);
    const RunThenRestart r{HORAVOX_WAITER, clock, endedPid(), program, "", home.path(), home.path(), {}};
    ASSERT_TRUE(r.start());
    ASSERT_TRUE(waitForFile(home, "clock.started"));
    EXPECT_TRUE(home.exists("program.ran"));
}
