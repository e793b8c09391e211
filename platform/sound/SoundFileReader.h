// One sound file read a piece at a time as the device's samples (44100 Hz, 16-bit, stereo), from any
// place in it: for files as long as a whole disc, which SoundDecoder would hold in memory at once.
#pragma once

#include "platform/sound/SoundLibraries.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class SoundFileReader
{
public:
    SoundFileReader();
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader &) = delete;
    SoundFileReader &operator=(const SoundFileReader &) = delete;

    // Opens a file of any format the decoder reads, letting go of the one before. False, with error
    // saying why, when it cannot be opened or holds no sound.
    bool open(const std::string &path, std::string *error = nullptr);
    void close();
    bool isOpen() const;

    // The length in device frames (sample pairs at 44100 Hz).
    std::int64_t frames() const;
    // Moves to device frame `frame`; a file at another rate lands on the nearest of its own samples.
    bool seek(std::int64_t frame);
    // Fills `frames` frames of interleaved stereo from where it stands on; what lies past the end of
    // the file (or could not be decoded) is silence. Returns how many came from the file.
    std::size_t read(std::int16_t *out, std::size_t frames);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
