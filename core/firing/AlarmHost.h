// What the alarm actions ask of the main window: the windows they open and the program run outside it.
#pragma once

#include <string>

class AlarmHost
{
public:
    virtual ~AlarmHost() = default;

    // A new message alarm window (TMsgAlrm) with the alarm's sound ("NONE" for none) and its text.
    // Each call opens a window of its own; earlier ones stay open.
    virtual void openMessageAlarm(const std::string &text, const std::string &waveFile) = 0;

    // Opens the CD player: an open one is shown and restored to normal size, otherwise it is created
    // and shown (not modal). Its poll then carries out the request the alarm set.
    virtual void openCdPlayer() = 0;

    // A DOS line: save, start the waiter that runs the program (parameters split into words, no
    // shell) and starts the clock again, then close. When the waiter cannot be started, nothing
    // closes and the clock goes on.
    virtual void runDosLine(const std::string &program, const std::string &parameters) = 0;

    // Something an alarm could not do (a program that could not be started): said in the error box.
    virtual void reportAlarmError(const std::string &text) = 0;
};
