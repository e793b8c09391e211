// Figures for the schedule rules: the slowest single computations and the tick's minute pass over a
// full table of 50 alarms.
#include "alarms/AlarmSchedule.h"
#include "alarms/AlarmTable.h"
#include "tests/support/FakeClock.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kFewMsec = 5.0 / 86'400'000.0;

TAlarmRec alarm(AlarmKind kind, int hour, int minute)
{
    TAlarmRec rec;
    rec.Text.assign("notepad.exe");
    rec.WaveFile.assign("NONE");
    rec.Kind = kind;
    rec.StartTime = encodeTime(hour, minute);
    rec.StopTime = encodeTime(12, 0);
    rec.Active = 1;
    return rec;
}

TAlarmRec everyMinute()
{
    TAlarmRec rec = alarm(Every, 0, 0);
    rec.EveryCount = 1;
    rec.EveryUnit = 1;
    rec.EveryDays = 8; // Everyday
    return rec;
}

TAlarmRec recurs(int which, int days, int hour)
{
    TAlarmRec rec = alarm(Recurs, hour, 0);
    rec.Which = static_cast<std::int16_t>(which);
    rec.RecursDays = static_cast<std::int16_t>(days);
    return rec;
}

void runNextRun(benchmark::State &state, TAlarmRec rec, TDateTime now, bool catchUp)
{
    const FakeClock clock(now);
    for (auto _ : state) {
        ComputeNextRun(rec, catchUp, clock);
        benchmark::DoNotOptimize(rec.NextRun);
    }
}

// An Every 1-minute alarm from midnight, computed late in the day: the longest grid.
void BM_NextRunEveryMinuteLateInTheDay(benchmark::State &state)
{
    runNextRun(state, everyMinute(), encodeDateTime(1996, 3, 29, 23, 58, 30), false);
}
BENCHMARK(BM_NextRunEveryMinuteLateInTheDay);

// "last" Weekday whose run of the month has passed: the walk goes through two months.
void BM_NextRunLastWeekdayAtTheMonthEnd(benchmark::State &state)
{
    runNextRun(state, recurs(6, 8, 9), encodeDateTime(1996, 1, 31, 10, 0), false);
}
BENCHMARK(BM_NextRunLastWeekdayAtTheMonthEnd);

// "4th" Saturday after it has passed: the count runs through the month into the next.
void BM_NextRunFourthSaturdayPassed(benchmark::State &state)
{
    runNextRun(state, recurs(5, 7, 9), encodeDateTime(1996, 3, 30, 10, 0), false);
}
BENCHMARK(BM_NextRunFourthSaturdayPassed);

void BM_NextRunDailyCatchUp(benchmark::State &state)
{
    runNextRun(state, alarm(Daily, 7, 0), encodeDateTime(1996, 3, 29, 8, 0, 3), true);
}
BENCHMARK(BM_NextRunDailyCatchUp);

// A full table of the slow kinds, all due at the same minute.
AlarmTable fullTable(TDateTime minute)
{
    AlarmTable table;
    for (int k = 1; k <= AlarmTable::kSlots; ++k) {
        TAlarmRec rec;
        switch (k % 4) {
        case 0:
            rec = everyMinute();
            break;
        case 1:
            rec = recurs(6, 8, 9);
            break;
        case 2:
            rec = recurs(5, 7, 9);
            break;
        default:
            rec = alarm(Daily, 9, 0);
            rec.StopOn = 1;
            break;
        }
        rec.NextRun = minute;
        rec.StopAt = minute;
        table[k] = rec;
    }
    return table;
}

// The tick's minute work over 50 slots: the stop pass, then the fire pass with ComputeStopAt and
// ComputeNextRun for each due slot. The table is put back before each pass (about 13 KB copied),
// so every pass finds all 50 due.
void BM_MinutePassFiftyDue(benchmark::State &state)
{
    const TDateTime minute = encodeDateTime(1996, 1, 31, 9, 0);
    const AlarmTable start = fullTable(minute);
    const FakeClock clock(minute + kFewMsec);
    AlarmTable table;
    int due = 0;
    for (auto _ : state) {
        table = start;
        for (int k = 1; k <= AlarmTable::kSlots; ++k)
            if (IsStopDue(table[k], minute))
                benchmark::DoNotOptimize(k);
        for (int k = 1; k <= AlarmTable::kSlots; ++k) {
            TAlarmRec &rec = table[k];
            if (IsAlarmDue(rec, minute)) {
                ComputeStopAt(rec);
                ComputeNextRun(rec, false, clock);
                ++due;
            }
        }
        benchmark::DoNotOptimize(table);
    }
    state.counters["due"] = benchmark::Counter(due, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MinutePassFiftyDue)->Unit(benchmark::kMicrosecond);

// The usual minute: nothing due, only the two tests over 50 slots.
void BM_MinutePassNothingDue(benchmark::State &state)
{
    const TDateTime minute = encodeDateTime(1996, 1, 31, 9, 0);
    const AlarmTable table = fullTable(minute);
    const TDateTime other = minute + 1.0 / 1440.0;
    for (auto _ : state) {
        int hits = 0;
        for (int k = 1; k <= AlarmTable::kSlots; ++k)
            hits += IsStopDue(table[k], other) + IsAlarmDue(table[k], other);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_MinutePassNothingDue);

// The start-up pass: ComputeNextRun with catch-up for 50 slots.
void BM_StartUpPass(benchmark::State &state)
{
    const TDateTime minute = encodeDateTime(1996, 1, 31, 9, 30);
    AlarmTable table = fullTable(minute);
    const FakeClock clock(minute + kFewMsec);
    for (auto _ : state) {
        for (int k = 1; k <= AlarmTable::kSlots; ++k)
            ComputeNextRun(table[k], true, clock);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_StartUpPass)->Unit(benchmark::kMicrosecond);

} // namespace
