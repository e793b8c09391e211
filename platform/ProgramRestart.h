// Running a program while the clock is closed, and starting the clock again when it has ended.
#pragma once

#include <string>

class ProgramRestart
{
public:
    virtual ~ProgramRestart() = default;

    // Hands the program and its parameters to a waiter that runs them once this process has ended and
    // then starts the clock again. Call it only when the clock's close is certain (its files saved).
    // False when the waiter could not be started.
    virtual bool runThenRestart(const std::string &program, const std::string &parameters) = 0;
};
