// The two sounds made in code: the default sound (a soft two-tone chime) and the message beep.
#pragma once

#include <cstdint>
#include <vector>

class BuiltInSounds
{
public:
    // Both are 44100 Hz, 16-bit, interleaved stereo, made once on first use.
    static const std::vector<std::int16_t> &defaultSound();
    static const std::vector<std::int16_t> &beep();
};
