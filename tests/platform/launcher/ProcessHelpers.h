// For the launcher and waiter tests: waiting for a file a started program makes, and a process id
// that belongs to no running process.
#pragma once

#include "tests/support/TempFolder.h"

#include <chrono>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

inline bool waitForFile(const TempFolder &folder, const std::string &name, int msec = 10000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
    while (!folder.exists(name)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The id of a process that has ended (and was collected), as the clock's is once it has closed.
inline int endedPid()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}
