// The name editor's buffer: the disc name or the track names being edited, and which one is shown.
#pragma once

#include "cdplayer/TDiscRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

// Laid out as the record's names: entry 0 the disc name, entry n the name of track n (1..20). The play
// list editor fills it, the name editor edits it, and the play list editor takes the names back.
struct NameEditState
{
    static constexpr int kEntries = TDiscRecord::kNamedTracks + 1;

    CountedString<TDiscRecord::kNameBytes> NameEditBuffer[kEntries];
    // -1: the disc name; 0..EditCount-1: the zero-based index of the track whose name is edited.
    std::int16_t EditIndex = -1;
    // How many tracks Prev and Next reach: the disc's tracks, at most the 20 that have names.
    std::int16_t EditCount = 0;

    // "Name CD": the disc name alone.
    void startDiscName(const TDiscRecord &disc);
    void takeDiscName(TDiscRecord &disc) const;
    // "Name Track": every track name, starting at the track of line index (0-based). False, with
    // nothing changed, when the track keeps no name (above 20, or not on the disc).
    bool startTrackNames(const TDiscRecord &disc, int index);
    void takeTrackNames(TDiscRecord &disc) const;

    bool editsDiscName() const { return EditIndex < 0; }
    // "CD Name", or "Track 3 Name".
    std::string label() const;
    // The entry being edited, as stored.
    std::string current() const;
    // Stores a text into the entry being edited, cut at a character boundary to 50 bytes.
    void store(std::string_view text);
    // Prev and Next after the store: one track back or on, staying at the first and the last.
    void previous();
    void next();

private:
    int entry() const;
};
