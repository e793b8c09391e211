// The table of 50 alarm slots and the alarm file that keeps it: 50 records of 261 bytes.
#pragma once

#include "alarms/TAlarmRec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr const char *kAlarmFileName = "Alarm.REc";

// Slots are numbered 1 to 50. A slot is free when its Kind is 0; the used slots stand together from
// slot 1, since the editor shows slot k as its k-th list line.
class AlarmTable
{
public:
    static constexpr int kSlots = 50;
    static constexpr std::size_t kRecordSize = sizeof(TAlarmRec);
    static constexpr std::size_t kFileSize = kSlots * kRecordSize;

    // NotLoaded until a load has succeeded; Failed when the last load raised an error. Only a table
    // that was loaded is ever saved, so a file that could not be read is never replaced by slots that
    // do not come from it.
    enum class LoadState { NotLoaded, Loaded, Failed };

    AlarmTable();

    // Slot 1..50. A number outside that range throws std::out_of_range.
    TAlarmRec &operator[](int slot);
    const TAlarmRec &operator[](int slot) const;

    // The number of slots in use (Kind not 0).
    int usedCount() const;

    // Reads the file into the table. A missing file is created empty (all slots free). Any other
    // failure to open, create or read it raises EInOutError and leaves the table unchanged with
    // LoadState::Failed. Records past the 50th and a trailing part-record are not read; used slots
    // that do not stand together from slot 1 are moved to the front, in their order.
    void LoadAlarmTable(const std::string &path);

    // Writes all 50 slots (13,050 bytes) as they are in memory. The new file replaces the old one only
    // when it is complete and on disk; the old file's mode is kept and a symbolic link is written
    // through. A failure raises EInOutError and leaves the old file and the table as they were. Unless
    // the table was loaded (LoadState::Loaded) this does nothing at all.
    void SaveAlarmTable(const std::string &path);

    // Drops slot k (1..50) and moves the slots after it up by one; slot 50 becomes free. Other numbers
    // are ignored.
    void RemoveSlot(int k);

    // Places a copy of rec (Kind 1-4) after the used slots of lower kind, before the first slot whose
    // start time is not earlier. Returns its slot 1..50, or 0 when there is no room (or rec is not an
    // alarm); the table is then unchanged.
    int InsertInOrder(const TAlarmRec &rec);

    LoadState loadState() const { return m_loadState; }
    // Why the last load failed (the error's text), empty after a load that succeeded.
    const std::string &loadError() const { return m_loadError; }

    // The table as the file holds it: 50 records, slot 1 first.
    std::string fileBytes() const;

    // When the file read by the last load was last written (seconds since 1970): the clock writes it
    // at every close and after every run, so it tells until when the clock last ran.
    std::optional<std::int64_t> loadedFileTime() const { return m_fileTime; }

    // Whether the alarms differ from what was last read from the file or written to it, leaving out
    // the bookkeeping of runs (next run, stop time, instance, the "NONE" of an empty sound): only such
    // changes are lost when a write fails.
    bool changedSinceStored() const;

private:
    void loadFile(const std::string &path, const std::string &what);
    // Fills the slots from file contents of any length.
    void loadFileBytes(const char *data, std::size_t size);
    void packUsedSlots();
    std::string userContent() const;

    TAlarmRec m_slots[kSlots];
    LoadState m_loadState = LoadState::NotLoaded;
    std::string m_loadError;
    std::string m_stored; // userContent() as last read or written
    std::optional<std::int64_t> m_fileTime;
};
