// A disc rip: a cue sheet and the files it names (raw samples, or any sound file the decoder reads),
// read as the sectors of a disc. Used on the reader thread only.
#pragma once

#include "cdplayer/CdToc.h"

#include <cstdint>
#include <memory>
#include <string>

class CueSheetDisc
{
public:
    struct Loaded
    {
        bool ready = false;
        CdToc toc;          // each track's sector is its position on the disc
        std::string reason; // why not, naming the file: a sentence
    };

    CueSheetDisc();
    ~CueSheetDisc();
    CueSheetDisc(const CueSheetDisc &) = delete;
    CueSheetDisc &operator=(const CueSheetDisc &) = delete;

    // Whether the file holds a cue sheet (whatever its name).
    static bool isCueSheet(const std::string &path);

    // Reads the sheet and opens every file it names, each relative to the sheet's folder, letting go
    // of the disc before.
    Loaded load(const std::string &sheetPath);
    void unload();
    // Lets go of the sound file being read, and its decoder's memory, until the next read.
    void rest();

    // Reads count sectors from a disc sector on, as CdioDrive::read does. False when a file would not
    // give them all (the rest is silence).
    bool read(std::int64_t sector, int count, std::int16_t *out);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
