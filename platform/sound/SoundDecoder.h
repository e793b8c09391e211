// Turns sound files and WAV images in memory into the device's samples: 44100 Hz, 16-bit, stereo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SoundDecoder
{
public:
    static constexpr int kRate = 44100;
    // A longer sound is cut here, so a stray huge file cannot eat the memory.
    static constexpr double kMaxSeconds = 600;

    // Appends the decoded, resampled stereo samples to out. Returns false, leaving out as it was,
    // when the sound cannot be opened or decoded; error then says why.
    static bool appendFile(const std::string &path, std::vector<std::int16_t> &out,
                           std::string *error = nullptr);
    static bool appendMemory(const std::vector<std::uint8_t> &wav, std::vector<std::int16_t> &out,
                             std::string *error = nullptr);

    // The file name extensions of the formats it reads ("wav", "flac", "ogg" ...), lower case, each once.
    static std::vector<std::string> fileExtensions();
};
