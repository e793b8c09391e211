// The sound cycle of a message alarm window: five tries at the start of every 60 seconds.
#include "core/firing/MsgAlarmCycle.h"

#include <charconv>

std::string MsgAlarmCycle::tick(const std::string &counter, const std::string &waveFile, Sound &sound)
{
    // A counter text that is not a number reads as 0 and starts the cycle again.
    long value = 0;
    if (counter != kStart) {
        const char *end = counter.data() + counter.size();
        if (std::from_chars(counter.data(), end, value).ptr != end)
            value = 0;
    }
    if (value < 1)
        value = 60;
    if (value > 55 && waveFile != "NONE")
        sound.sndPlaySound(waveFile, Sound::SND_ASYNC | Sound::SND_NOSTOP);
    return std::to_string(value - 1);
}
