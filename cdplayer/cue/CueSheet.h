// A cue sheet as a disc rip's layout needs it: the files it names, its tracks with their INDEX times,
// and its TITLE and PERFORMER lines. Read through libcue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CueSheet
{
    // How a FILE holds its samples: raw 16-bit stereo little-endian (BINARY) or big-endian
    // (MOTOROLA), or a sound file the decoder reads (WAVE, AIFF, MP3 and whatever else the sheet names).
    enum class FileType { Binary, Motorola, Decoded };
    struct File
    {
        std::string name; // as the sheet writes it
        FileType type = FileType::Decoded;
    };
    // Times are CD frames (1/75 s) into the track's file.
    struct Track
    {
        int file = 0; // into files
        bool audio = true;
        // Where the track's pregap begins in its file: the INDEX 00 before INDEX 01 in the same file;
        // -1 without one (an INDEX 00 at the end of the file before is the end of that file).
        std::int64_t index0 = -1;
        std::int64_t index1 = 0;
        // Silence the sheet asks for (PREGAP before the track's INDEX 01, POSTGAP after its audio),
        // which no file holds.
        std::int64_t pregap = 0;
        std::int64_t postgap = 0;
        std::string title, performer;
    };

    std::string title, performer;
    std::vector<File> files;
    std::vector<Track> tracks;

    // A sheet larger than this is no cue sheet (one of 99 tracks with every line filled is some 30 kB).
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // Reads a sheet's text. False, with error saying why (a sentence without its full stop), when it
    // is not a cue sheet or names no track.
    static bool parse(const std::string &text, CueSheet &sheet, std::string &error);
};
