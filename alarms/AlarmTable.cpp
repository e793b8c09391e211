// Loading, saving and reordering the 50 alarm slots.
#include "alarms/AlarmTable.h"

#include "common/EInOutError.h"
#include "platform/AtomicFile.h"
#include "platform/ReadableFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void raiseIoError(int err, const std::string &what, const std::string &reason = {})
{
    throw EInOutError(err ? err : EIO, what, reason);
}

// Reads up to size bytes; fewer only at the end of the file. Returns the count, or -1 with errno set.
ssize_t readFully(int fd, char *data, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

} // namespace

AlarmTable::AlarmTable()
{
    std::memset(static_cast<void *>(m_slots), 0, sizeof m_slots);
}

TAlarmRec &AlarmTable::operator[](int slot)
{
    if (slot < 1 || slot > kSlots)
        throw std::out_of_range("alarm slot " + std::to_string(slot));
    return m_slots[slot - 1];
}

const TAlarmRec &AlarmTable::operator[](int slot) const
{
    if (slot < 1 || slot > kSlots)
        throw std::out_of_range("alarm slot " + std::to_string(slot));
    return m_slots[slot - 1];
}

int AlarmTable::usedCount() const
{
    int n = 0;
    for (const TAlarmRec &rec : m_slots)
        n += rec.Kind != Free;
    return n;
}

void AlarmTable::LoadAlarmTable(const std::string &path)
{
    const std::string what = "The alarm file " + path + " could not be read";
    try {
        loadFile(path, what);
    } catch (const EInOutError &e) {
        m_loadState = LoadState::Failed;
        m_loadError = e.what();
        throw;
    }
}

void AlarmTable::loadFile(const std::string &path, const std::string &what)
{
    // Opened for reading only, so that a write-protected file still loads; the save then refuses it.
    // Only a regular file is read: a FIFO in its place would hold the start-up for ever.
    int fd = openReadableFile(path);
    if (fd < 0 && errno == ENOENT) {
        // A missing file is no error: it is made empty and every slot is free.
        const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (created < 0 || ::close(created) != 0)
            raiseIoError(errno, "The alarm file " + path + " could not be created");
        fd = openReadableFile(path);
    }
    if (fd < 0)
        raiseIoError(errno, what, readErrorText(path, errno));
    struct stat st = {};
    m_fileTime = ::fstat(fd, &st) == 0 ? std::optional<std::int64_t>(st.st_mtime) : std::nullopt;
    std::vector<char> data(kFileSize);
    const ssize_t got = readFully(fd, data.data(), data.size());
    const int readErr = errno;
    const bool closed = ::close(fd) == 0;
    const int closeErr = errno;
    if (got < 0 || !closed)
        raiseIoError(got < 0 ? readErr : closeErr, what);
    loadFileBytes(data.data(), static_cast<std::size_t>(got));
    m_loadState = LoadState::Loaded;
    m_stored = userContent();
    m_loadError.clear();
}

void AlarmTable::loadFileBytes(const char *data, std::size_t size)
{
    for (int k = 0; k < kSlots; ++k) {
        m_slots[k].Kind = Free;
        const std::size_t offset = static_cast<std::size_t>(k) * kRecordSize;
        if (offset + kRecordSize <= size)
            std::memcpy(static_cast<void *>(&m_slots[k]), data + offset, kRecordSize);
    }
    packUsedSlots();
}

void AlarmTable::packUsedSlots()
{
    // Used slots keep their order; the free ones follow with their bytes as they were.
    TAlarmRec packed[kSlots];
    int n = 0;
    for (const TAlarmRec &rec : m_slots)
        if (rec.Kind != Free)
            packed[n++] = rec;
    for (const TAlarmRec &rec : m_slots)
        if (rec.Kind == Free)
            packed[n++] = rec;
    std::memcpy(static_cast<void *>(m_slots), packed, sizeof m_slots);
}

std::string AlarmTable::fileBytes() const
{
    return std::string(reinterpret_cast<const char *>(m_slots), kFileSize);
}

void AlarmTable::SaveAlarmTable(const std::string &path)
{
    if (m_loadState != LoadState::Loaded)
        return;
    const int err = replaceFileAtomically(path, fileBytes());
    if (err != 0)
        raiseIoError(err, "The alarm file " + path + " could not be written");
    m_stored = userContent();
}

std::string AlarmTable::userContent() const
{
    std::string content;
    content.reserve(kFileSize);
    for (TAlarmRec rec : m_slots) {
        // What the runs keep in a slot: worked out again, or harmless to lose.
        rec.NextRun = 0.0;
        rec.StopAt = 0.0;
        rec.Instance = 0;
        if (rec.WaveFile.empty())
            rec.WaveFile.assign("NONE");
        content.append(reinterpret_cast<const char *>(&rec), kRecordSize);
    }
    return content;
}

bool AlarmTable::changedSinceStored() const
{
    return m_loadState == LoadState::Loaded && userContent() != m_stored;
}

void AlarmTable::RemoveSlot(int k)
{
    if (k < 1 || k > kSlots)
        return;
    m_slots[k - 1].Kind = Free;
    for (int j = k; j < kSlots; ++j)
        m_slots[j - 1] = m_slots[j];
    m_slots[kSlots - 1].Kind = Free;
}

int AlarmTable::InsertInOrder(const TAlarmRec &rec)
{
    if (rec.Kind < Once || rec.Kind > Daily)
        return 0;
    // Start times are compared as whole minutes, so two 7:00 values that differ in their last bits
    // still count as equal; an unreadable one counts as the earliest.
    const std::int64_t start = minuteNumber(rec.StartTime);
    int a = 1;
    while (a <= kSlots && m_slots[a - 1].Kind != Free && m_slots[a - 1].Kind < rec.Kind)
        ++a;
    if (a > kSlots)
        return 0;
    int p = a;
    while (p <= kSlots && m_slots[p - 1].Kind != Free && minuteNumber(m_slots[p - 1].StartTime) < start)
        ++p;
    if (p > kSlots || m_slots[kSlots - 1].Kind != Free)
        return 0;
    for (int j = kSlots; j > p; --j)
        m_slots[j - 1] = m_slots[j - 2];
    m_slots[p - 1] = rec;
    return p;
}
