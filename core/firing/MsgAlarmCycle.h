// The sound cycle of a message alarm window: five tries at the start of every 60 seconds.
#pragma once

#include "platform/Sound.h"

#include <string>

class MsgAlarmCycle
{
public:
    // The counter's text before the first tick.
    static constexpr const char *kStart = "AlarmTime";

    // One tick of the window's one-second timer. counter is the text of the hidden counter label
    // ("AlarmTime" or a decimal number), waveFile the sound's path or "NONE". Returns the new counter
    // text. The sound is tried while the counter is above 55 and never cuts off a sound that plays.
    static std::string tick(const std::string &counter, const std::string &waveFile, Sound &sound);
};
