// Running a program while the clock is closed, and the clock started again afterwards.
#pragma once

#include <string>
#include <vector>

struct RunThenRestart
{
    std::string waiter;     // the waiter executable (horavox-run-then-restart)
    std::string clock;      // the clock's own executable, started again at the end
    int clockPid = 0;       // the waiter waits until this process has ended
    std::string program;    // as the alarm names it: a path (absolute, "~/", or relative to home)
    std::string parameters; // split into words (quotes group), never handed to a shell
    std::string home;       // where "~/" points and the working folder
    std::string jobFolder;  // a private folder of the user's, where the job file is written
    std::vector<std::string> environment; // the waiter's and so the program's; empty: the current one

    // The program's words: its full path, then the parameters. Empty when the program names no file
    // (a bare word is never looked up on PATH).
    std::vector<std::string> programWords() const;

    // The waiter's argument vector for a job file: waiter, clock pid, job file.
    std::vector<std::string> arguments(const std::string &jobFile) const;

    // Writes the job and starts the waiter in a session of its own; the clock then closes. False when
    // the program names no file or the waiter could not be started.
    bool start() const;

    // The running executable (/proc/self/exe), and the waiter: beside it, else in the installed
    // libexec/horavox folder next to its bin folder.
    static std::string currentExecutable();
    static std::string waiterFor(const std::string &executable);
};
