// Where every frame of a cue-sheet disc comes from, and its audio tracks as a drive would report them.
#pragma once

#include "cdplayer/CdToc.h"
#include "cdplayer/cue/CueSheet.h"

#include <cstdint>
#include <string>
#include <vector>

// The disc is the sheet's files end to end, with the silence it asks for (PREGAP, POSTGAP) between
// them; disc positions count CD frames from the start of the first file. A track starts at its
// INDEX 01 and runs to the next track's INDEX 01, so a pregap plays at the end of the track before,
// as on a drive; the last track runs to the end of the disc. The pregap of track 1 and a data track
// are not part of the time line, and an audio track before a data track ends where the data track's
// pregap begins. So the same disc gives the same track starts and lengths whether it was ripped to one
// file or to one file per track, with its pregaps in the files or as PREGAP lines.
class CueLayout
{
public:
    struct Run
    {
        std::int64_t disc = 0; // where it begins on the disc
        std::int64_t frames = 0;
        int file = -1;           // into the sheet's files; -1 for silence
        std::int64_t offset = 0; // frames into the file
    };

    std::vector<Run> runs;
    // The audio tracks: each track's sector is its disc position. Titles from the sheet.
    CdToc toc;

    // fileFrames[k] is the length of the sheet's file k in CD frames (a part frame counted whole).
    // False, with error saying why (without its full stop), for times that go back or lie beyond
    // the end of their file, or a sheet without an audio track.
    static bool build(const CueSheet &sheet, const std::vector<std::int64_t> &fileFrames, CueLayout &layout,
                      std::string &error);

    // The run that holds disc position p; runs.size() when none does.
    std::size_t runAt(std::int64_t p) const;
};
