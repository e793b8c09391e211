// The schedule rules: next runs in March 1996, Every series, catch-up at start-up, stop times and the
// minute tests, and records the editor never writes.
#include "alarms/AlarmSchedule.h"
#include "AlarmRecords.h"
#include "alarms/AlarmTable.h"
#include "common/TimeText.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

using namespace alarmtest;

namespace {

// Checks the schedule functions against dates worked out by hand. A table of cases passes through
// ComputeNextRun once each with a fake clock, while the series tests imitate the tick: they step
// through the minutes and let runAt renew StopAt and NextRun whenever IsAlarmDue answers yes. The
// catch-up tests call the start-up pass repeatedly on one record, because the memory of an earlier
// run lives in that record's StopAt. Damaged records and unusable clock values must end in
// kNeverDue. Times are compared as text, so a failure shows readable dates.
std::string text(TDateTime t)
{
    if (!isValidDateTime(t))
        return "invalid";
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", t);
}

// What the tick does when the alarm is due in the minute of runMinute: the clock is a few
// milliseconds past that minute.
void runAt(TAlarmRec &rec, TDateTime runMinute)
{
    // Has to come first: StopAt is dated from the NextRun of this run, which the next line
    // replaces.
    ComputeStopAt(rec);
    // The 5 ms matter. At exactly 7:00:00 a daily 7:00 alarm is still given 7:00 today, so without
    // them the alarm would stay on the minute it has just run.
    ComputeNextRun(rec, false, runMinute + 5.0 / 86'400'000.0);
}

// Ticks minute by minute from `from` (the start-up pass) up to `to`, and lists the minutes in which
// the alarm ran.
std::vector<std::string> runsBetween(TAlarmRec rec, TDateTime from, TDateTime to)
{
    std::vector<std::string> runs;
    const std::int64_t last = minuteNumber(to);
    // Works on the by-value copy, so the caller's record keeps its state and can be used for
    // another series.
    ComputeNextRun(rec, false, from);
    // Both ends are included: a run in the minute of `to` is still listed.
    for (std::int64_t m = minuteNumber(from); m <= last; ++m) {
        const TDateTime minute = fromMinuteNumber(m);
        if (IsAlarmDue(rec, minute)) {
            runs.push_back(text(minute));
            runAt(rec, minute);
        }
    }
    return runs;
}

struct NextRunCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    TAlarmRec rec;
    TDateTime now;
    bool catchUp;
    TDateTime expected;
};

class NextRunTest : public ::testing::TestWithParam<NextRunCase>
{
};

TEST_P(NextRunTest, GivesTheExpectedMinute)
{
    const NextRunCase &c = GetParam();
    // The parameter is const and shared, while ComputeNextRun writes its result into the record.
    TAlarmRec rec = c.rec;
    FakeClock clock(c.now);
    ComputeNextRun(rec, c.catchUp, clock);
    // One reading per computation: with two, the date could come from before midnight and the time
    // from after it.
    EXPECT_EQ(clock.reads(), 1);
    EXPECT_EQ(text(rec.NextRun), text(c.expected));
    // The text stops at seconds, so stray milliseconds in NextRun would show only here.
    EXPECT_EQ(minuteNumber(rec.NextRun) * 60'000, msecNumber(rec.NextRun)) << "not a whole minute";
}

// The dates follow from 1 March 1996 being a Friday. Fridays fall on 1, 8, 15, 22 and 29, so the
// last is the 29th; on the 30th it has passed and April's last, the 26th, is next. Which 5 is the
// fourth: February's Wednesdays are 7, 14, 21 and 28, and at 9:30 on the 28th the answer moves to
// 27 March. The catch-up window runs from start to stop time even without withStop, so the 12:00
// default gives a 7:00 alarm a window and a 14:00 alarm none.
const NextRunCase kNextRunCases[] = {
    {"LastFridayLaterThisMonth", recurs(kWhichLast, kFriday, at(9, 0)), march(13, 10), false, march(29, 9)},
    {"LastFridayPassedGoesToApril", recurs(kWhichLast, kFriday, at(9, 0)), march(30, 10), false,
     encodeDateTime(1996, 4, 26, 9, 0)},
    {"LastFridayOnItsDayBeforeTheStart", recurs(kWhichLast, kFriday, at(9, 0)), march(29, 8, 59, 59), false,
     march(29, 9)},
    {"LastWeekdayOnTheLastDayOfTheMonth", recurs(kWhichLast, kRecursWeekday, at(9, 0)), march(29, 10), false,
     encodeDateTime(1996, 4, 30, 9, 0)},
    {"LastSundayCrossesTheYear", recurs(kWhichLast, kSunday, at(9, 0)), encodeDateTime(1996, 12, 29, 9, 1),
     false, encodeDateTime(1997, 1, 26, 9, 0)},
    {"FirstMondayJustRun", recurs(kWhichFirst, kMonday, at(8, 0)), march(4, 8, 0, 2), false,
     encodeDateTime(1996, 4, 1, 8, 0)},
    {"FirstMondayStillAhead", recurs(kWhichFirst, kMonday, at(8, 0)), march(1, 12), false, march(4, 8)},
    {"EveryWeekdayAfterFridaysRun", recurs(kWhichEvery, kRecursWeekday, at(7, 0)), march(8, 7, 0, 1), false,
     march(11, 7)},
    {"EveryWeekendTodayStillAhead", recurs(kWhichEvery, kRecursWeekend, at(7, 0)), march(2, 6), false,
     march(2, 7)},
    {"SecondWeekdayCountsThePassedFirst", recurs(kWhichSecond, kRecursWeekday, at(9, 0)), march(1, 10), false,
     march(4, 9)},
    {"FourthWednesdayInLeapFebruary", recurs(5, kWednesday, at(9, 0)), encodeDateTime(1996, 2, 28, 9, 30),
     false, march(27, 9)},
    {"EveryFiveMinutesOnSundaysFromWednesday", every(5, kMinutes, kSunday, at(9, 0)), march(13, 10), false,
     march(17, 9)},
    {"EveryBeforeTheStartToday", every(15, kMinutes, kEveryWeekdays, at(8, 0)), march(4, 7, 59), false,
     march(4, 8)},
    {"EveryStartedMidSeriesWaitsForTheGrid", every(15, kMinutes, kEveryWeekdays, at(8, 0)), march(4, 9, 7),
     false, march(4, 9, 15)},
    {"EveryOnTheGridMinuteItself", every(15, kMinutes, kEveryWeekdays, at(8, 0)), march(4, 9, 15), false,
     march(4, 9, 15)},
    {"EveryTwoHoursFridayEightPm", every(2, kHours, kEveryWeekdays, at(20, 0)), march(8, 20, 0, 0, 5), false,
     march(8, 22)},
    {"EveryTwoHoursPastMidnightIntoSaturday", every(2, kHours, kEveryWeekdays, at(20, 0)),
     march(8, 22, 0, 0, 5), false, march(11, 20)},
    {"EveryHalfHourPastMidnight", every(30, kMinutes, kEveryEveryday, at(22, 0)), march(8, 23, 30, 0, 5),
     false, march(9, 0)},
    {"EveryHalfHourAfterMidnightRun", every(30, kMinutes, kEveryEveryday, at(22, 0)), march(9, 0, 0, 0, 5),
     false, march(9, 22)},
    {"EveryWeekendsOnAFriday", every(1, kHours, kEveryWeekends, at(6, 0)), march(8, 12), false, march(9, 6)},
    {"EveryDoesNotCatchUp", withStop(every(15, kMinutes, kEveryEveryday, at(8, 0)), at(17, 0)),
     march(4, 9, 7), true, march(4, 9, 15)},
    {"DailyBeforeItsMinute", daily(at(7, 0)), march(5, 6, 59, 30), false, march(5, 7)},
    {"DailyJustRun", daily(at(7, 0)), march(5, 7, 0, 1), false, march(6, 7)},
    {"DailyAtItsMinuteExactly", daily(at(7, 0)), march(5, 7, 0), false, march(5, 7)},
    {"DailyCatchUpInsideTheWindow", withStop(daily(at(7, 0)), at(9, 0)), march(5, 8, 0, 20), true,
     march(5, 8)},
    {"DailyCatchUpAfterTheWindow", withStop(daily(at(7, 0)), at(9, 0)), march(5, 9, 30), true, march(6, 7)},
    {"DailyNoCatchUpWhenNotAutoStart", withStop(daily(at(7, 0)), at(9, 0)), march(5, 8), false, march(6, 7)},
    {"DailyDefaultStopGivesNoWindowInTheAfternoon", daily(at(14, 0)), march(5, 15), true, march(6, 14)},
    {"DailyDefaultStopIsAWindowInTheMorning", daily(at(7, 0)), march(5, 8), true, march(5, 8)},
    {"OnceCatchUpInsideTheWindow", withStop(once(march(15), at(9, 0)), at(10, 0)), march(15, 9, 30), true,
     march(15, 9, 30)},
    {"OnceAfterTheWindowStaysPassed", withStop(once(march(15), at(9, 0)), at(10, 0)), march(15, 10, 30), true,
     march(15, 9)},
    {"OnceAhead", once(march(15), at(9, 0)), march(1), false, march(15, 9)},
    {"RecursEveryCatchUpToday", recurs(kWhichEvery, kRecursWeekday, at(7, 0)), march(4, 8), true,
     march(4, 8)},
    {"LastFridayCatchUpOnTheDay", recurs(kWhichLast, kFriday, at(9, 0)), march(29, 10), true, march(29, 10)},
    {"FirstMondayCatchUpOnTheDay", recurs(kWhichFirst, kMonday, at(8, 0)), march(4, 9), true, march(4, 9)},
};

// Replaces the default numeric suffixes, so that a failing case is reported by its name.
INSTANTIATE_TEST_SUITE_P(March1996, NextRunTest, ::testing::ValuesIn(kNextRunCases),
                         [](const auto &tp) { return std::string(tp.param.name); });

TEST(EverySeries, FifteenMinutesOnWeekdaysUntilFivePm)
{
    const TAlarmRec rec = withStop(every(15, kMinutes, kEveryWeekdays, at(8, 0)), at(17, 0));
    // Monday 4 March to Monday 11 March, 9:00.
    const std::vector<std::string> runs = runsBetween(rec, march(4), march(11, 9));
    // 8:00 to 17:00 is 540 minutes, or 36 steps of 15 and therefore 37 runs a day. Five days give
    // 185, and Monday's 8:00, 8:15, 8:30, 8:45 and 9:00 make 190.
    ASSERT_EQ(runs.size(), 5u * 37u + 5u); // 8:00 to 5:00 PM on five weekdays, then Monday 8:00-9:00
    EXPECT_EQ(runs.front(), "1996-03-04 08:00:00");
    EXPECT_EQ(runs[1], "1996-03-04 08:15:00");
    // The stop time lies on the grid, and a run in that very minute still belongs to the series.
    EXPECT_EQ(runs[36], "1996-03-04 17:00:00");
    EXPECT_EQ(runs[37], "1996-03-05 08:00:00");
    // Index 184 is the last run of Friday; the next entry is already Monday, so the weekend added
    // none.
    EXPECT_EQ(runs[4 * 37 + 36], "1996-03-08 17:00:00");
    EXPECT_EQ(runs[5 * 37], "1996-03-11 08:00:00");
}

TEST(EverySeries, LastRunIsTheFirstGridTimeAtOrAfterTheStop)
{
    // From 8:00 the grid passes 17:00 and 17:20 but not 17:10. The run at 17:00 is before the
    // stop, so one more follows; 560 minutes in steps of 20 make 28 steps and 29 runs.
    const TAlarmRec rec = withStop(every(20, kMinutes, kEveryEveryday, at(8, 0)), at(17, 10));
    const std::vector<std::string> runs = runsBetween(rec, march(4), march(4, 23, 59));
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.size(), 29u);
    EXPECT_EQ(runs.back(), "1996-03-04 17:20:00");
}

TEST(EverySeries, StopBeforeStartLeavesOnlyTheStartRun)
{
    // The first grid time at or after 6:00 is the 8:00 start itself, so the series is over after
    // one run and waits for the next day.
    const TAlarmRec rec = withStop(every(10, kMinutes, kEveryEveryday, at(8, 0)), at(6, 0));
    EXPECT_EQ(runsBetween(rec, march(4), march(5, 23, 59)),
              (std::vector<std::string>{"1996-03-04 08:00:00", "1996-03-05 08:00:00"}));
}

TEST(EverySeries, TwoHoursOnWeekdaysFromEightPmWithoutStop)
{
    // The record still carries a 12:00 stop time, earlier than the start, but with Stop off it
    // does not cut the series. Friday's next step would be 0:00 on Saturday, which is no weekday,
    // so the series resumes on Monday at 20:00.
    const TAlarmRec rec = every(2, kHours, kEveryWeekdays, at(20, 0));
    EXPECT_EQ(runsBetween(rec, march(8, 12), march(11, 23, 59)),
              (std::vector<std::string>{"1996-03-08 20:00:00", "1996-03-08 22:00:00", "1996-03-11 20:00:00",
                                        "1996-03-11 22:00:00"}));
}

TEST(EverySeries, HalfHoursEverydayRunOnceAtMidnight)
{
    // The run at 0:00 closes the series of the evening before. No 0:30 follows; the next run is
    // the start time of the new day.
    const TAlarmRec rec = every(30, kMinutes, kEveryEveryday, at(22, 0));
    EXPECT_EQ(
        runsBetween(rec, march(8, 21), march(9, 22, 0)),
        (std::vector<std::string>{"1996-03-08 22:00:00", "1996-03-08 22:30:00", "1996-03-08 23:00:00",
                                  "1996-03-08 23:30:00", "1996-03-09 00:00:00", "1996-03-09 22:00:00"}));
}

TEST(StopAt, FromTheDateOfTheRun)
{
    TAlarmRec rec = withStop(daily(at(7, 0)), at(9, 0));
    // Set by hand, because ComputeStopAt needs only the date in NextRun and the two times of day.
    rec.NextRun = march(5, 7);
    ComputeStopAt(rec);
    EXPECT_EQ(text(rec.StopAt), "1996-03-05 09:00:00");
    // A catch-up run at 8:00 still stops at the stored stop time of that day.
    rec.NextRun = march(5, 8);
    ComputeStopAt(rec);
    EXPECT_EQ(text(rec.StopAt), "1996-03-05 09:00:00");
}

TEST(StopAt, StopBeforeStartFallsOnTheNextDayAcrossTheYear)
{
    // 1:00 is earlier than 23:00, so the stop belongs to the day after the run. A run on 31
    // December makes that day change the month and the year too.
    TAlarmRec rec = withStop(daily(at(23, 0)), at(1, 0));
    rec.NextRun = encodeDateTime(1996, 12, 31, 23, 0);
    ComputeStopAt(rec);
    EXPECT_EQ(text(rec.StopAt), "1997-01-01 01:00:00");
}

TEST(MinuteTests, DueOnlyInItsMinuteWhenActive)
{
    TAlarmRec rec = withStop(daily(at(7, 0)), at(9, 0));
    rec.NextRun = march(5, 7);
    rec.StopAt = march(5, 9);
    EXPECT_TRUE(IsAlarmDue(rec, march(5, 7)));
    // A missed minute is not made up by the minute test: at 7:01 the alarm is no longer due. Late
    // starts are the business of the catch-up in ComputeNextRun.
    EXPECT_FALSE(IsAlarmDue(rec, march(5, 7, 1)));
    EXPECT_FALSE(IsAlarmDue(rec, march(5, 6, 59)));
    EXPECT_TRUE(IsStopDue(rec, march(5, 9)));
    EXPECT_FALSE(IsStopDue(rec, march(5, 8, 59)));
    // A NextRun stored a hair below the minute is still that minute.
    rec.NextRun = march(5, 7) - 1e-10;
    // 1e-10 of a day is about 0.009 ms. Cutting the fraction off instead of rounding it would give
    // 6:59, and the alarm would miss its minute.
    EXPECT_TRUE(IsAlarmDue(rec, march(5, 7)));

    // Active governs both tests, whereas StopOn, cleared further down, governs only the stop.
    rec.Active = 0;
    EXPECT_FALSE(IsAlarmDue(rec, march(5, 7)));
    EXPECT_FALSE(IsStopDue(rec, march(5, 9)));
    rec.Active = 1;
    rec.StopOn = 0;
    EXPECT_FALSE(IsStopDue(rec, march(5, 9)));
}

TEST(MinuteTests, EveryAlarmsAreNeverStopped)
{
    // For an Every alarm the stop time bounds the series of runs, as the EverySeries tests show;
    // it does not end a single run, even with StopOn set and StopAt matching.
    TAlarmRec rec = withStop(every(15, kMinutes, kEveryEveryday, at(8, 0)), at(17, 0));
    rec.StopAt = march(5, 17);
    EXPECT_FALSE(IsStopDue(rec, march(5, 17)));
}

TEST(MinuteTests, FreeSlotLeftByARemovalIsNeverDueNorStopped)
{
    AlarmTable table;
    for (int k = 1; k <= AlarmTable::kSlots; ++k) {
        TAlarmRec rec = withStop(daily(at(7, 0)), at(9, 0));
        rec.NextRun = march(5, 7);
        rec.StopAt = march(5, 9);
        // Each new record ties with those already in the table and goes in front of them, so slot
        // 1 is the answer every time.
        ASSERT_EQ(table.InsertInOrder(rec), 1);
    }
    table.RemoveSlot(50);
    // A reference into the table, so the checks see what the removal really left in the slot.
    const TAlarmRec &freed = table[50];
    // Active is still 1 in the freed slot, so the Active check cannot be what keeps it quiet.
    EXPECT_EQ(freed.Active, 1);
    EXPECT_FALSE(IsAlarmDue(freed, march(5, 7)));
    EXPECT_FALSE(IsStopDue(freed, march(5, 9)));
}

TEST(MinuteTests, NeverDueValueIsNeverDue)
{
    TAlarmRec rec = daily(at(0, 0));
    rec.NextRun = kNeverDue;
    rec.StopAt = kNeverDue;
    rec.StopOn = 1;
    // Both sides are the same value here, so a plain comparison of minutes could answer yes.
    // Records that cannot be scheduled hold this value and rely on the answer being no.
    EXPECT_FALSE(IsAlarmDue(rec, kNeverDue));
    EXPECT_FALSE(IsStopDue(rec, kNeverDue));
}

// A clock started again inside an alarm's window must not run the alarm a second time that day.
class CatchUpTest : public ::testing::Test
{
protected:
    // The start-up pass at `now` with "Auto Start" on: whether the alarm runs in that first tick.
    static bool runsAtStartUp(TAlarmRec &rec, TDateTime now)
    {
        ComputeNextRun(rec, true, now);
        // Brings the clock back to the start of its minute, as 8:00:03 to 8:00, the form in which
        // runsBetween passes minutes too.
        const TDateTime minute = fromMinuteNumber(minuteNumber(now));
        if (!IsAlarmDue(rec, minute))
            return false;
        runAt(rec, minute);
        return true;
    }
};

TEST_F(CatchUpTest, ReopenedAfterTheRunDoesNotRunAgain)
{
    // A daily 7:00 alarm with Stop off keeps the editor's 12:00 PM stop time: its window is 7-12.
    TAlarmRec rec = daily(at(7, 0));
    // Also prepares the record: the pass at 6:30 leaves NextRun at 7:00, which the next two lines
    // rely on.
    ASSERT_FALSE(runsAtStartUp(rec, march(5, 6, 30)));
    ASSERT_TRUE(IsAlarmDue(rec, march(5, 7)));
    // Leaves StopAt at 12:00 on 5 March. The start at 8:00 finds today's stop time there, takes
    // the alarm as run and moves it to the 6th.
    runAt(rec, march(5, 7));
    EXPECT_FALSE(runsAtStartUp(rec, march(5, 8)));
    EXPECT_EQ(text(rec.NextRun), "1996-03-06 07:00:00");
}

TEST_F(CatchUpTest, CatchUpRunIsMadeOnceThenNotRepeated)
{
    // The run at 8:00 sets StopAt to 12:00 on the 5th, which holds back the ten later starts. On
    // the 6th that value belongs to another day, so the alarm may catch up again.
    TAlarmRec rec = daily(at(7, 0));
    EXPECT_TRUE(runsAtStartUp(rec, march(5, 8, 0, 3)));
    // An alarm that restarts the clock (its action ends and starts the clock again) runs only once.
    for (int minute = 1; minute <= 10; ++minute)
        EXPECT_FALSE(runsAtStartUp(rec, march(5, 8, minute, 2))) << minute;
    // The next day it catches up again.
    EXPECT_TRUE(runsAtStartUp(rec, march(6, 8)));
}

TEST_F(CatchUpTest, RunOfAnotherDayOrAnEditedAlarmStillCatchesUp)
{
    TAlarmRec rec = withStop(daily(at(7, 0)), at(9, 0));
    rec.StopAt = march(4, 9); // yesterday's run
    EXPECT_TRUE(runsAtStartUp(rec, march(5, 8)));
    TAlarmRec edited = withStop(daily(at(7, 0)), at(9, 0));
    edited.StopAt = 0.0; // the editor saves every record with StopAt 0
    EXPECT_TRUE(runsAtStartUp(edited, march(5, 8)));
}

TEST_F(CatchUpTest, HoldsForEveryKindThatCatchesUp)
{
    const TAlarmRec recs[] = {
        withStop(once(march(15), at(9, 0)), at(10, 0)),
        recurs(kWhichEvery, kRecursWeekday, at(9, 0)),
        recurs(kWhichFirst, kFriday, at(9, 0)),
        recurs(kWhichLast, kFriday, at(9, 0)),
    };
    // Each date is one on which the record of the same index falls: the 15th is the Once date and
    // also a weekday, the 1st is the first Friday and the 29th the last.
    const TDateTime days[] = {march(15), march(15), march(1), march(29)};
    for (std::size_t i = 0; i < std::size(recs); ++i) {
        TAlarmRec rec = recs[i];
        // Dates count in whole days and times of day in fractions, so adding them gives the
        // moment.
        EXPECT_TRUE(runsAtStartUp(rec, days[i] + at(9, 30))) << i;
        EXPECT_FALSE(runsAtStartUp(rec, days[i] + at(9, 40))) << i;
        // A Once alarm goes back to its own date, although that has passed, while the repeating
        // kinds must leave the day entirely.
        if (rec.Kind == Once) {
            EXPECT_EQ(text(rec.NextRun), text(days[i] + at(9, 0))) << i;
        } else {
            EXPECT_GT(minuteNumber(rec.NextRun), minuteNumber(days[i] + at(23, 59))) << i;
        }
    }
}

TEST_F(CatchUpTest, RunIsRememberedThroughTheAlarmFile)
{
    // An array and not a pointer to a literal, because mkdtemp writes the unique letters over the
    // X's.
    char tmpl[] = "/tmp/horavox-catchup-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/" + kAlarmFileName;
    {
        AlarmTable table;
        table.LoadAlarmTable(path);
        ASSERT_EQ(table.InsertInOrder(daily(at(7, 0))), 1);
        // table[1] is passed by reference, so the StopAt set by the run is in the table when it is
        // saved.
        ASSERT_TRUE(runsAtStartUp(table[1], march(5, 8)));
        table.SaveAlarmTable(path);
    }
    // A second table that knows only what the file holds: the alarm stays quiet at 8:05 only if
    // StopAt was written and read back.
    AlarmTable reopened;
    reopened.LoadAlarmTable(path);
    EXPECT_FALSE(runsAtStartUp(reopened[1], march(5, 8, 5)));
    std::system(("rm -rf '" + std::string(tmpl) + "'").c_str());
}

// Codes the editor never writes: every computation ends and the alarm never comes due.
struct BadRecordCase
{
    const char *name;
    TAlarmRec rec;
};

class BadRecordTest : public ::testing::TestWithParam<BadRecordCase>
{
};

// Changes one field of a finished record inside the table's initializer. Only lambdas without
// captures convert to this function pointer.
TAlarmRec with(TAlarmRec rec, void (*change)(TAlarmRec &))
{
    change(rec);
    return rec;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Most codes lie just outside the range that works: Recurs days 1 to 9, Every days 1 to 10, Which
// 1 to 6, units 1 and 2, counts up to 59 minutes or 23 hours. Times must be finite and lie within
// one day, so a start time with a date in it is refused as well. An unusable stop time spoils a
// record even when Stop is off.
const BadRecordCase kBadRecords[] = {
    {"RecursDayZero", recurs(kWhichEvery, 0, at(7, 0))},
    {"RecursDayTen", recurs(kWhichLast, 10, at(7, 0))},
    {"RecursDayNegative", recurs(kWhichFirst, -3, at(7, 0))},
    {"WhichZero", recurs(0, kMonday, at(7, 0))},
    {"WhichSeven", recurs(7, kMonday, at(7, 0))},
    {"EveryDaysEleven", every(5, kMinutes, 11, at(7, 0))},
    {"EveryDaysZero", every(5, kMinutes, 0, at(7, 0))},
    {"EveryUnitZero", every(5, 0, kEveryEveryday, at(7, 0))},
    {"EveryUnitThree", every(5, 3, kEveryEveryday, at(7, 0))},
    {"EveryCountZero", every(0, kMinutes, kEveryEveryday, at(7, 0))},
    {"EveryCountNegative", every(-15, kMinutes, kEveryEveryday, at(7, 0))},
    {"EverySixtyMinutes", every(60, kMinutes, kEveryEveryday, at(7, 0))},
    {"EveryTwentyFourHours", every(24, kHours, kEveryEveryday, at(7, 0))},
    {"EveryHugeCount", every(32767, kHours, kEveryEveryday, at(7, 0))},
    {"UnknownKind", alarm(static_cast<AlarmKind>(5), at(7, 0))},
    {"NegativeKind", alarm(static_cast<AlarmKind>(-1), at(7, 0))},
    {"StartNaN", daily(kNaN)},
    {"StartHuge", daily(1e300)},
    {"StartNegative", daily(-0.25)},
    {"StartADateTime", daily(march(5, 7))},
    {"StopNaN", with(daily(at(7, 0)), [](TAlarmRec &r) { r.StopTime = kNaN; })},
    {"StopInfinite",
     with(every(5, kMinutes, kEveryEveryday, at(7, 0)), [](TAlarmRec &r) { r.StopTime = HUGE_VAL; })},
    {"OnceDateNaN", once(kNaN, at(7, 0))},
    {"OnceDateHuge", once(1e300, at(7, 0))},
    {"OnceDateBeyondTheCalendar", once(3.0e6, at(7, 0))},
    {"OnceDateNegativeHuge", once(-1e300, at(7, 0))},
};

TEST_P(BadRecordTest, NeverComesDue)
{
    TAlarmRec rec = GetParam().rec;
    // The second pass starts from what the first left in the record, so a never-due record must
    // also stay so.
    for (const bool catchUp : {false, true}) {
        ComputeNextRun(rec, catchUp, march(5, 7, 0, 0, 5));
        EXPECT_EQ(TDateTime(rec.NextRun), kNeverDue);
        // Asks with the record's own NextRun, the one value that could match it.
        EXPECT_FALSE(IsAlarmDue(rec, rec.NextRun));
        ComputeStopAt(rec);
        EXPECT_FALSE(IsStopDue(rec, rec.StopAt));
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, BadRecordTest, ::testing::ValuesIn(kBadRecords),
                         [](const auto &tp) { return std::string(tp.param.name); });

TEST(BadClock, UnusableTimeGivesNoRun)
{
    // The record itself is good, so the never-due result can only come from the clock value.
    TAlarmRec rec = daily(at(7, 0));
    for (const double now : {kNaN, HUGE_VAL, -1e300, 1e300}) {
        ComputeNextRun(rec, true, now);
        EXPECT_EQ(TDateTime(rec.NextRun), kNeverDue);
    }
}

} // namespace
