// The name editor's buffer and its Prev and Next.
#include "cdplayer/NameEditState.h"

#include <algorithm>

// Holds copies of a disc's names while they are edited, the disc name in slot 0 and the track at
// index i in slot i + 1. A start method copies names in and sets EditIndex, with -1 meaning the
// disc name; store changes the slot that entry picks. The record itself changes only when a take
// method copies the names back.
void NameEditState::startDiscName(const TDiscRecord &disc)
{
    EditIndex = -1;
    NameEditBuffer[0] = disc.DiscName;
    EditCount = static_cast<std::int16_t>(std::clamp<int>(disc.Tracks, 0, TDiscRecord::kNamedTracks));
}

void NameEditState::takeDiscName(TDiscRecord &disc) const
{
    disc.DiscName = NameEditBuffer[0];
}

bool NameEditState::startTrackNames(const TDiscRecord &disc, int index)
{
    // The count is held to 0..20: 25 tracks give 20, and a negative count gives 0, for which every
    // index is refused and the buffer stays as it was.
    const int count = std::clamp<int>(disc.Tracks, 0, TDiscRecord::kNamedTracks);
    if (index < 0 || index >= count)
        return false;
    EditIndex = static_cast<std::int16_t>(index);
    EditCount = static_cast<std::int16_t>(count);
    for (int n = 1; n <= count; ++n)
        NameEditBuffer[n] = disc.TrackNames[n - 1];
    return true;
}

void NameEditState::takeTrackNames(TDiscRecord &disc) const
{
    // The count comes from the record being filled, so it should be the disc startTrackNames was
    // given; a longer one would also receive slots not loaded for it.
    for (int n = 1; n <= std::clamp<int>(disc.Tracks, 0, TDiscRecord::kNamedTracks); ++n)
        disc.TrackNames[n - 1] = NameEditBuffer[n];
}

int NameEditState::entry() const
{
    // -1 gives slot 0 and track index 4 gives slot 5; the clamp keeps the result inside the array.
    return std::clamp(EditIndex + 1, 0, kEntries - 1);
}

std::string NameEditState::label() const
{
    if (editsDiscName())
        return "CD Name";
    return "Track " + std::to_string(EditIndex + 1) + " Name";
}

std::string NameEditState::current() const
{
    return NameEditBuffer[entry()].str();
}

void NameEditState::store(std::string_view text)
{
    // An unchanged text keeps its bytes (also ones that are not valid UTF-8, and the bytes after it).
    if (text == NameEditBuffer[entry()].bytes())
        return;
    NameEditBuffer[entry()].assign(text);
}

void NameEditState::previous()
{
    // Stops at the first track, since one step further would be -1, the disc name.
    if (EditIndex > 0)
        --EditIndex;
}

void NameEditState::next()
{
    // The first test keeps the disc name from stepping into the tracks; with 12 tracks the last
    // index is 11.
    if (EditIndex >= 0 && EditIndex < EditCount - 1)
        ++EditIndex;
}
