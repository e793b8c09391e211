// The audio tracks of a disc as the device plays them, and the arithmetic between positions and frames.
#pragma once

#include "cdplayer/CdTime.h"

#include <cstdint>
#include <string>
#include <vector>

// Titles from the disc's CD-Text (or an image's TITLE and PERFORMER lines); empty where it has none.
struct CdText
{
    std::string title;
    std::string performer;
    std::vector<std::string> trackTitles;     // track 1 first, one per audio track
    std::vector<std::string> trackPerformers; // the same
};

// Only audio tracks are kept, numbered 1..n in disc order; a data track is never part of it. The audio
// tracks lie end to end on one time line of frames that starts at 0 with track 1.
class CdToc
{
public:
    struct Track
    {
        std::int32_t sector = 0; // where the track starts on the disc itself
        std::int64_t frames = 0;
    };

    std::vector<Track> tracks;
    CdText text;

    int count() const { return static_cast<int>(tracks.size()); }
    bool hasTrack(int n) const { return n >= 1 && n <= count(); }
    std::int64_t discFrames() const;
    // Where track n starts on the time line; n one past the last gives the end of the disc.
    std::int64_t trackStart(int n) const;
    std::int64_t trackFrames(int n) const { return hasTrack(n) ? tracks[n - 1].frames : 0; }

    // The track that holds frame f of the time line (the end of the disc belongs to the last track).
    int trackAt(std::int64_t f) const;
    CdTime::Tmsf tmsfAt(std::int64_t f) const;
    // The frame of a position, or -1 when no track has it (an offset may reach the track's end).
    std::int64_t frameOf(CdTime::Tmsf t) const;
    // The disc sector of frame f, which lies inside track trackAt(f).
    std::int64_t sectorOf(std::int64_t f) const;
};
