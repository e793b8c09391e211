// Fuzzes the alarm file loader with any bytes, then runs every rule on what it loaded.
#include "alarms/AlarmListLine.h"
#include "alarms/AlarmSchedule.h"
#include "alarms/AlarmTable.h"
#include "common/EInOutError.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFolder folder;
    const std::string path = folder.write(kAlarmFileName, data, size);

    AlarmTable table;
    try {
        table.LoadAlarmTable(path);
    } catch (const EInOutError &) {
        check(false); // a regular file that is there always loads
    }
    check(table.loadState() == AlarmTable::LoadState::Loaded);

    // The whole records with a kind, in the file's order, stand at the front.
    int used = 0;
    for (std::size_t k = 0; k < AlarmTable::kSlots && (k + 1) * AlarmTable::kRecordSize <= size; ++k) {
        const std::uint8_t *record = data + k * AlarmTable::kRecordSize;
        std::int16_t kind;
        std::memcpy(&kind, record + offsetof(TAlarmRec, Kind), sizeof kind);
        if (kind == Free)
            continue;
        ++used;
        check(std::memcmp(&table[used], record, AlarmTable::kRecordSize) == 0);
    }
    check(table.usedCount() == used);

    // Every rule ends on whatever was loaded, at a few moments including one taken from the input.
    TDateTime moments[3] = {encodeDateTime(1996, 3, 29, 9, 0, 0, 5),
                            encodeDateTime(2024, 12, 31, 23, 59, 59)};
    moments[2] = 0.0;
    if (size >= 8)
        std::memcpy(&moments[2], data + size - 8, 8);
    for (int k = 1; k <= AlarmTable::kSlots; ++k) {
        TAlarmRec rec = table[k];
        check(AlarmListLine(rec).size() <= 134);
        for (const TDateTime now : moments) {
            for (const bool catchUp : {false, true}) {
                ComputeNextRun(rec, catchUp, now);
                const std::int64_t minute = minuteNumber(rec.NextRun);
                check(rec.NextRun == kNeverDue ||
                      (minute != kNoMinute && minute * 60'000 == msecNumber(rec.NextRun)));
                if (IsAlarmDue(rec, rec.NextRun)) {
                    ComputeStopAt(rec);
                    IsStopDue(rec, rec.StopAt);
                    const TDateTime ran = rec.NextRun;
                    ComputeNextRun(rec, false, ran + 5.0 / 86'400'000.0);
                    if (rec.Kind != Once)
                        check(minuteNumber(rec.NextRun) > minuteNumber(ran) || rec.NextRun == kNeverDue);
                }
            }
        }
    }

    // What is saved loads back byte for byte.
    const std::string saved = table.fileBytes();
    table.SaveAlarmTable(path);
    AlarmTable again;
    again.LoadAlarmTable(path);
    check(again.fileBytes() == saved);

    // Removing and inserting keep the used slots together.
    if (size > 0) {
        again.RemoveSlot(data[0] % 52);
        TAlarmRec rec = again[1];
        rec.Kind = static_cast<std::int16_t>(1 + data[size - 1] % 4);
        const int before = again.usedCount();
        const int slot = again.InsertInOrder(rec);
        check(slot == 0 ? before == AlarmTable::kSlots : again.usedCount() == before + 1);
        for (int k = 1; k < AlarmTable::kSlots; ++k)
            check(again[k].Kind != Free || again[k + 1].Kind == Free);
    }
    return 0;
}
