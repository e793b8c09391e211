// Running a program while the clock is closed, and the clock started again afterwards.
#pragma once

#include <string>
#include <vector>

struct RunThenRestart
{
    std::string waiter;     // the waiter executable (horavox-run-then-restart)
    std::string clock;      // the clock's own executable, started again at the end
    int clockPid = 0;       // the waiter waits until this process has ended
    std::string program;    // as the alarm names it
    std::string parameters; // split into words (quotes group), never handed to a shell
    std::string home;       // where "~/" points and the working folder

    // The waiter's argument vector: waiter, clock pid, clock, program, parameter words.
    std::vector<std::string> arguments() const;

    // Starts the waiter in a session of its own; the clock then saves and closes. False when the
    // waiter could not be started: the clock goes on.
    bool start() const;

    // The running executable (/proc/self/exe), and the waiter installed beside it.
    static std::string currentExecutable();
    static std::string waiterBeside(const std::string &executable);
};
