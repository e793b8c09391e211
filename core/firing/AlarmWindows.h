// The windows an alarm opens: a message alarm and the CD player. The window register provides them.
#pragma once

#include <string>

class AlarmWindows
{
public:
    virtual ~AlarmWindows() = default;

    // A new message alarm window (TMsgAlrm) with the alarm's sound ("NONE" for none) and its text.
    // Each call opens a window of its own; earlier ones stay open.
    virtual void openMessageAlarm(const std::string &text, const std::string &waveFile) = 0;

    // Opens the CD player: an open one is shown and restored to normal size, otherwise it is created
    // and shown (not modal). Its poll then carries out the request the alarm set.
    virtual void openCdPlayer() = 0;
};
