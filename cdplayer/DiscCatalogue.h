// The disc catalogue: the record of the disc in the drive, and the file "CDNames.REc" that keeps one
// record for every disc the player has seen.
#pragma once

#include "cdplayer/CdToc.h"
#include "cdplayer/TDiscRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char *kDiscCatalogueName = "CDNames.REc";

// The records of a catalogue file of any bytes, in their order: records back to back from byte 0, a
// trailing part-record not read. What a record could not mean is read as its nearest sense: a name
// length above 50 as 50, a play-list entry outside -1..98 as -1 (empty).
std::vector<TDiscRecord> readDiscRecords(std::string_view bytes);

// A record as a new disc gets it: the key, the disc's CD-Text titles where it has them, else "Unknown"
// and "Untitled 1" onward for the tracks up to 20, empty names for the others, an empty play list.
TDiscRecord newDiscRecord(int tracks, std::uint32_t discLength, std::uint32_t track1Length,
                          const CdText &text = {});
// A record with every byte of its names zero and an empty play list.
TDiscRecord clearedDiscRecord();

// The name shown for track n of a disc: 0 the disc name, 1..20 the stored names, 21 up to the track
// count "Track 21" and so on (no name is kept for them), anything else empty.
std::string discTrackName(const TDiscRecord &disc, int n);

class DiscCatalogue
{
public:
    static constexpr std::size_t kRecordSize = sizeof(TDiscRecord);

    explicit DiscCatalogue(std::string path);
    const std::string &path() const { return m_path; }

    struct LookUpResult
    {
        bool inMemory = false; // CurrentDisc already was this disc; the file was not touched
        std::string error;     // the file could not be read or written; CurrentDisc holds the disc anyway
    };
    // Makes CurrentDisc the record of the disc with this key: the one in memory when it matches, else
    // the file's record with the same key, else a new record appended to the file (at the first whole
    // record's offset after the records it holds). A file that cannot be read is never written; a new
    // record that cannot be written stays in memory, and SaveDisc tries again.
    LookUpResult LookUpDisc(int tracks, std::uint32_t discLength, std::uint32_t track1Length,
                            const CdText &text = {});
    // Writes CurrentDisc over its record; returns the error's text, empty when it was written. A
    // record whose place is not known (its lookup could not read the file) goes over the record with
    // its key, or at the end.
    std::string SaveDisc();

    std::string trackName(int n) const { return discTrackName(CurrentDisc, n); }
    std::string discName() const { return CurrentDisc.DiscName.str(); }

    TDiscRecord CurrentDisc{};
    int DiscRecordNo = 0; // -1: not known
private:
    // The file's bytes; a missing file is empty. Throws EInOutError.
    std::string readFile() const;
    void writeFile(const std::string &bytes) const;

    std::string m_path;
};
