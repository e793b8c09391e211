// Position arithmetic of the audio time line.
#include "cdplayer/CdToc.h"

std::int64_t CdToc::discFrames() const
{
    return trackStart(count() + 1);
}

// Sums the lengths of the tracks before n: with tracks of 100 and 200 frames, track 2 starts at
// 100 and n = 3 gives 300. A larger n stays at that total.
std::int64_t CdToc::trackStart(int n) const
{
    std::int64_t start = 0;
    for (int i = 1; i < n && i <= count(); ++i)
        start += tracks[i - 1].frames;
    return start;
}

int CdToc::trackAt(std::int64_t f) const
{
    std::int64_t start = 0;
    for (int i = 1; i <= count(); ++i) {
        start += tracks[i - 1].frames;
        // Strictly less, so with a first track of 100 frames, frame 100 already belongs to track
        // 2.
        if (f < start)
            return i;
    }
    return count();
}

CdTime::Tmsf CdToc::tmsfAt(std::int64_t f) const
{
    if (tracks.empty())
        return 0;
    const int t = trackAt(f);
    return CdTime::tmsfAt(t, f - trackStart(t));
}

std::int64_t CdToc::frameOf(CdTime::Tmsf t) const
{
    const int n = CdTime::track(t);
    if (!hasTrack(n) || CdTime::seconds(t) >= 60 || CdTime::frames(t) >= CdTime::kFramesPerSecond)
        return -1;
    const std::int64_t offset = CdTime::framesIntoTrack(t);
    // An offset equal to the length passes and gives the same frame as the next track's start.
    if (offset > trackFrames(n))
        return -1;
    return trackStart(n) + offset;
}

std::int64_t CdToc::sectorOf(std::int64_t f) const
{
    if (tracks.empty())
        return 0;
    const int t = trackAt(f);
    return tracks[t - 1].sector + (f - trackStart(t));
}
