// What the alarm actions ask of the application around them: the program run outside the clock and
// the errors to say. The windows an alarm opens come from its AlarmWindows.
#pragma once

#include <string>

class AlarmHost
{
public:
    virtual ~AlarmHost() = default;

    // A DOS line: save, start the waiter that runs the program (parameters split into words, no
    // shell) and starts the clock again, then close. When the waiter cannot be started, nothing
    // closes and the clock goes on.
    virtual void runDosLine(const std::string &program, const std::string &parameters) = 0;

    // Something an alarm could not do (a program that could not be started): said in the error box.
    virtual void reportAlarmError(const std::string &text) = 0;
};
