// The disc side of the CD device: a drive or a disc image opened through libcdio's own drivers, its
// audio tracks and CD-Text, and its audio read through libcdio-paranoia (an image directly); or a rip's cue
// sheet and its files (CueSheetDisc). Used on the reader thread only: every call may wait for the drive.
#pragma once

#include "cdplayer/CdToc.h"

#include <cstdint>
#include <memory>
#include <string>

class CdioDrive
{
public:
    enum class Status {
        Ready,    // a disc with audio tracks
        NoDisc,   // a drive without a disc: waiting for one, nothing to report
        DoorOpen, // a drive whose tray is open
        Failed,   // reason says why
    };
    struct Loaded
    {
        Status status = Status::Failed;
        CdToc toc;
        std::string reason;
    };

    CdioDrive();
    ~CdioDrive();
    CdioDrive(const CdioDrive &) = delete;
    CdioDrive &operator=(const CdioDrive &) = delete;

    // Opens what the "Device" setting names (empty: the default drive) and reads its table of
    // contents, letting go of what was open before.
    Loaded load(const std::string &device);
    void unload();
    // Nothing is being read for now: lets go of what only reading needs (a rip's open sound file).
    void rest();
    // Whether the last load named a disc image rather than a drive.
    bool isImage() const { return m_image; }

    // Opens a drive's tray (and lets the disc go); an image is only let go.
    void eject();
    // Pulls a drive's tray in where the drive can.
    void closeTray(const std::string &device);
    // Whether a drive still holds the disc that was loaded.
    bool discStillThere();

    // Reads count sectors from a disc sector on: 588 stereo frames each, interleaved, in host byte
    // order. Returns false when the disc would not give them all (what it gave is kept, the rest is
    // silence).
    bool read(std::int64_t sector, int count, std::int16_t *out);

private:
    Loaded loadCueSheet(const std::string &path);

    struct Handles;
    std::unique_ptr<Handles> m;
    bool m_image = false;
};
