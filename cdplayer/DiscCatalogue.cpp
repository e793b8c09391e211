// The disc catalogue: looking a disc up by its key, adding new discs, writing a record back.
#include "cdplayer/DiscCatalogue.h"

#include "common/EInOutError.h"
#include "platform/AtomicFile.h"
#include "platform/ReadableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Keeps track of the disc in the drive by a key of track count and two lengths, looked for first
// in memory and then in a file of fixed-size records. LookUpDisc fills CurrentDisc and
// DiscRecordNo, and SaveDisc depends on both, so a lookup has to come before a save. Either one
// reads the whole file into a string, changes the bytes there and hands the result to
// replaceFileAtomically. File errors travel between the helpers as EInOutError and leave the two
// public methods as text.
constexpr std::int16_t kLastTrackIndex = 98; // a disc holds at most 99 tracks

// The names play no part: two discs with equal track count and lengths are one disc here and share
// a record.
bool sameKey(const TDiscRecord &r, int tracks, std::uint32_t discLength, std::uint32_t track1Length)
{
    return r.DiscLength == discLength && r.Track1Length == track1Length && r.Tracks == tracks;
}

// The view points into r and holds only while r lives. The bytes in memory are the bytes in the
// file, so a change to the layout of TDiscRecord changes the file format.
std::string_view recordBytes(const TDiscRecord &r)
{
    return std::string_view(reinterpret_cast<const char *>(&r), sizeof r);
}

} // namespace

std::vector<TDiscRecord> readDiscRecords(std::string_view bytes)
{
    // The division rounds down, so bytes for two and a half records give 2, and an empty file
    // gives none.
    std::vector<TDiscRecord> records(bytes.size() / sizeof(TDiscRecord));
    for (std::size_t i = 0; i < records.size(); ++i) {
        TDiscRecord &r = records[i];
        std::memcpy(static_cast<void *>(&r), bytes.data() + i * sizeof r, sizeof r);
        // A length byte from the file can be as high as 255; 200 becomes 50, which keeps the
        // length within the bytes the name has.
        r.DiscName.length = std::min<std::uint8_t>(r.DiscName.length, TDiscRecord::kNameBytes);
        for (auto &name : r.TrackNames)
            name.length = std::min<std::uint8_t>(name.length, TDiscRecord::kNameBytes);
        // Element by element: a packed field is never bound to a reference.
        for (int k = 0; k < TDiscRecord::kPlayListSize; ++k)
            if (r.PlayListEntries[k] < -1 || r.PlayListEntries[k] > kLastTrackIndex)
                r.PlayListEntries[k] = -1;
    }
    return records;
}

TDiscRecord clearedDiscRecord()
{
    TDiscRecord r;
    std::memset(static_cast<void *>(&r), 0, sizeof r);
    // Zero is the index of the first track, so the cleared bytes alone would read as a play list
    // full of that track; -1 marks an empty entry.
    for (int k = 0; k < TDiscRecord::kPlayListSize; ++k)
        r.PlayListEntries[k] = -1;
    return r;
}

TDiscRecord newDiscRecord(int tracks, std::uint32_t discLength, std::uint32_t track1Length,
                          const CdText &text)
{
    TDiscRecord r = clearedDiscRecord();
    r.Tracks = static_cast<std::int16_t>(tracks);
    r.DiscLength = discLength;
    r.Track1Length = track1Length;
    // The performer goes before the title: of the disc, and of a track another performer plays (a
    // compilation's).
    auto byWhom = [](const std::string &performer, const std::string &title) {
        return performer.empty() || title.empty() ? title : performer + " - " + title;
    };
    const std::string discName = byWhom(text.performer, text.title);
    r.DiscName.assign(discName.empty() ? std::string("Unknown") : discName);
    for (int n = 1; n <= std::min(tracks, TDiscRecord::kNamedTracks); ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const bool titled = i < text.trackTitles.size() && !text.trackTitles[i].empty();
        const std::string performer =
            i < text.trackPerformers.size() && text.trackPerformers[i] != text.performer
                ? text.trackPerformers[i]
                : std::string();
        r.TrackNames[i].assign(titled ? byWhom(performer, text.trackTitles[i])
                                      : "Untitled " + std::to_string(n));
    }
    return r;
}

DiscCatalogue::DiscCatalogue(std::string path) : m_path(std::move(path))
{
    std::memset(static_cast<void *>(&CurrentDisc), 0, sizeof CurrentDisc);
}

std::string DiscCatalogue::readFile() const
{
    // Only a regular file is read: a FIFO in its place would hold the clock for ever.
    const int fd = openReadableFile(m_path);
    if (fd < 0) {
        // A missing file counts as an empty catalogue, which the first new disc then creates.
        // Other failures must throw: taken for empty, a file that is there but unreadable would be
        // replaced by a single record.
        if (errno == ENOENT)
            return {};
        throw EInOutError(errno, "The disc catalogue " + m_path + " could not be read",
                          readErrorText(m_path, errno));
    }
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // close may change errno, so the cause is kept before it.
            const int err = errno;
            ::close(fd);
            throw EInOutError(err, "The disc catalogue " + m_path + " could not be read");
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

void DiscCatalogue::writeFile(const std::string &bytes) const
{
    if (const int err = replaceFileAtomically(m_path, bytes))
        throw EInOutError(err, "The disc catalogue " + m_path + " could not be written");
}

DiscCatalogue::LookUpResult DiscCatalogue::LookUpDisc(int tracks, std::uint32_t discLength,
                                                      std::uint32_t track1Length, const CdText &text)
{
    LookUpResult result;
    // DiscRecordNo stays as it is here, even at -1, and changes to CurrentDisc that were not saved
    // survive.
    if (sameKey(CurrentDisc, tracks, discLength, track1Length)) {
        result.inMemory = true;
        return result;
    }
    std::string bytes;
    try {
        bytes = readFile();
    } catch (const EInOutError &e) {
        // Nothing is known of the file: the disc is shown as a new one and the file is left alone.
        CurrentDisc = newDiscRecord(tracks, discLength, track1Length, text);
        DiscRecordNo = -1;
        result.error = e.what();
        return result;
    }
    const std::vector<TDiscRecord> records = readDiscRecords(bytes);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The first match wins, so a later record with the same key is not reached.
        if (sameKey(records[i], tracks, discLength, track1Length)) {
            CurrentDisc = records[i];
            DiscRecordNo = static_cast<int>(i);
            return result;
        }
    }
    CurrentDisc = newDiscRecord(tracks, discLength, track1Length, text);
    // Records count from 0, so with three in the file the new one is number 3. The number is set
    // before the write: if that fails, SaveDisc finds it past the end and appends the record.
    DiscRecordNo = static_cast<int>(records.size());
    // A trailing part-record is written over.
    bytes.resize(records.size() * kRecordSize);
    bytes.append(recordBytes(CurrentDisc));
    try {
        writeFile(bytes);
    } catch (const EInOutError &e) {
        result.error = e.what();
    }
    return result;
}

std::string DiscCatalogue::SaveDisc()
{
    try {
        std::string bytes = readFile();
        const std::vector<TDiscRecord> records = readDiscRecords(bytes);
        const int whole = static_cast<int>(records.size());
        // When the key is not found, found is the end iterator and the number becomes the record
        // count, which sends the record to the append branch below.
        if (DiscRecordNo < 0) {
            const auto found = std::find_if(records.begin(), records.end(), [this](const TDiscRecord &r) {
                return sameKey(r, CurrentDisc.Tracks, CurrentDisc.DiscLength, CurrentDisc.Track1Length);
            });
            DiscRecordNo = static_cast<int>(found - records.begin());
        }
        if (DiscRecordNo >= whole) {
            // The file holds fewer records than it did: the record goes at the end of those it holds.
            DiscRecordNo = whole;
            bytes.resize(static_cast<std::size_t>(whole) * kRecordSize);
            bytes.append(recordBytes(CurrentDisc));
        } else {
            // Exactly one record's length is swapped for the same length, so the records after it
            // keep their offsets.
            bytes.replace(static_cast<std::size_t>(DiscRecordNo) * kRecordSize, kRecordSize,
                          recordBytes(CurrentDisc));
        }
        writeFile(bytes);
    } catch (const EInOutError &e) {
        return e.what();
    }
    return {};
}

std::string discTrackName(const TDiscRecord &disc, int n)
{
    // Numbers up to 20 are not checked against the track count: track 15 of a 12-track disc gives
    // its stored name, which is empty in a new record.
    if (n == 0)
        return disc.DiscName.str();
    if (n >= 1 && n <= TDiscRecord::kNamedTracks)
        return disc.TrackNames[n - 1].str();
    if (n > TDiscRecord::kNamedTracks && n <= disc.Tracks)
        return "Track " + std::to_string(n);
    return {};
}
