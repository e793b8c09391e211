// The minute passes: slot order, stops before runs, and minutes the tick never saw.
#include "core/firing/AlarmPasses.h"
#include "AlarmFixture.h"
#include "alarms/AlarmTable.h"
#include "common/TimeText.h"
#include "tests/support/FakeClock.h"

#include <optional>

namespace {

TDateTime at(int hour, int minute, int day = 6)
{
    return encodeDateTime(2024, 5, day, hour, minute); // 6 May 2024 is a Monday
}

} // namespace

class AlarmPassesTest : public AlarmFixture
{
protected:
    TAlarmRec &daily(int k, const char *text, int hour, int minute)
    {
        TAlarmRec &rec = table[k];
        rec = alarm(text);
        rec.StartTime = encodeTime(hour, minute);
        rec.StopTime = encodeTime(12, 0);
        return rec;
    }

    // Every `count` minutes (unit 1) or hours (unit 2) from hour:00, every day.
    TAlarmRec &every(int k, const char *text, int hour, int count, int unit = 1)
    {
        TAlarmRec &rec = table[k];
        rec = alarm(text);
        rec.Kind = Every;
        rec.StartTime = encodeTime(hour, 0);
        rec.EveryCount = static_cast<std::int16_t>(count);
        rec.EveryUnit = static_cast<std::int16_t>(unit);
        rec.EveryDays = 8;
        return rec;
    }
    // On every day of a day code (1-7 one weekday, 8 Weekday) at hour:00.
    TAlarmRec &recurs(int k, const char *text, int days, int hour)
    {
        TAlarmRec &rec = table[k];
        rec = alarm(text);
        rec.Kind = Recurs;
        rec.Which = 1;
        rec.RecursDays = static_cast<std::int16_t>(days);
        rec.StartTime = encodeTime(hour, 0);
        return rec;
    }

    // One minute check as the tick makes it, a few milliseconds into the minute.
    void check(TDateTime minute, bool startup = false)
    {
        clock.set(minute + 5.0 / 86'400'000.0);
        MinuteCheck c;
        c.CurrentMinute = minute;
        c.startupPass = startup;
        c.previousMinute = m_previous;
        passes->minuteCheck(c);
        m_previous = minute;
    }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto &m : host.messages)
            texts.push_back(m.first);
        return texts;
    }

    // The clock started again: the alarm file as it was saved, nothing kept in memory.
    void restart()
    {
        passes.emplace(table, settings, clock, actions);
        m_previous.reset();
    }

    AlarmTable table;
    FakeClock clock;
    std::optional<AlarmPasses> passes{std::in_place, table, settings, clock, actions};

private:
    std::optional<TDateTime> m_previous;
};

TEST_F(AlarmPassesTest, AlarmsOfOneMinuteActInSlotOrder)
{
    daily(1, "Stand-up", 9, 0);
    daily(2, "Coffee", 9, 0);
    daily(3, "Later", 9, 1);
    check(at(8, 59), true);
    EXPECT_EQ(minuteNumber(table[1].NextRun), minuteNumber(at(9, 0)));
    EXPECT_TRUE(host.messages.empty());

    check(at(9, 0));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Stand-up", "Coffee"}));
    EXPECT_EQ(minuteNumber(table[1].NextRun), minuteNumber(at(9, 0, 7)));
    EXPECT_EQ(minuteNumber(table[1].StopAt), minuteNumber(at(12, 0)));

    // A second check in the same minute (the hot key) runs nothing again.
    check(at(9, 0));
    EXPECT_EQ(host.messages.size(), 2u);
    check(at(9, 1));
    EXPECT_EQ(messages().back(), "Later");
    EXPECT_GE(launcher.reaps, 4);
}

TEST_F(AlarmPassesTest, StopTimeClosesTheProgramAndRunsAgainOnASecondCheck)
{
    TAlarmRec &rec = daily(1, "/opt/apps/editor", 9, 0);
    rec.StopOn = 1;
    rec.StopTime = encodeTime(9, 30);
    check(at(8, 0), true);
    check(at(9, 0));
    EXPECT_EQ(+rec.Instance, 32);
    check(at(9, 29));
    EXPECT_TRUE(desktop.closed.empty());
    check(at(9, 30));
    EXPECT_EQ(desktop.closed, std::vector<int>{1032});
    check(at(9, 30));
    EXPECT_EQ(desktop.closed.size(), 2u);
}

TEST_F(AlarmPassesTest, StartupPassCatchesUpWithAutoStartAndAdoptsStoredInstances)
{
    TAlarmRec &rec = daily(1, "Catch me", 7, 0);
    rec.StopTime = encodeTime(9, 0);
    rec.Instance = 77;
    settings.AutoStart = true;
    check(at(8, 0), true);
    EXPECT_EQ(messages(), std::vector<std::string>{"Catch me"});
    EXPECT_TRUE(launcher.reserved.contains(77));
}

TEST_F(AlarmPassesTest, HeldUpTickRunsAMissedAlarmLateOnce)
{
    daily(1, "Missed", 9, 0);
    const TAlarmRec &minutely = every(2, "Every minute", 8, 1);
    // The first check's own minute is due, however far into it the check comes.
    check(at(8, 58), true);
    EXPECT_EQ(messages(), std::vector<std::string>{"Every minute"});
    check(at(8, 59));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Every minute", "Every minute"}));

    check(at(9, 5)); // 9:00 to 9:04 never seen
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Every minute", "Every minute", "Missed", "Every minute"}));
    EXPECT_EQ(minuteNumber(table[1].NextRun), minuteNumber(at(9, 0, 7)));
    EXPECT_EQ(minuteNumber(table[1].StopAt), minuteNumber(at(12, 0)));
    EXPECT_EQ(minuteNumber(minutely.NextRun), minuteNumber(at(9, 6)));
}

TEST_F(AlarmPassesTest, DaylightSavingJumpRunsTheSkippedHour)
{
    // 31 March 2024: the wall clock goes from 1:59 to 3:00.
    const TDateTime before = encodeDateTime(2024, 3, 31, 1, 59);
    const TDateTime after = encodeDateTime(2024, 3, 31, 3, 0);
    daily(1, "Half past two", 2, 30);
    clock.set(before);
    check(before, true);
    check(after);
    EXPECT_EQ(messages(), std::vector<std::string>{"Half past two"});
    EXPECT_EQ(minuteNumber(table[1].NextRun), minuteNumber(encodeDateTime(2024, 4, 1, 2, 30)));
}

TEST_F(AlarmPassesTest, LongSleepWithoutAutoStartRunsNothingButKeepsAlarmsAlive)
{
    daily(1, "Morning", 7, 0);
    daily(2, "Noon-ish", 9, 0).StopTime = encodeTime(13, 0);
    check(at(6, 0), true);
    check(at(12, 0)); // asleep from 6:00 to 12:00
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(minuteNumber(table[1].NextRun), minuteNumber(at(7, 0, 7)));
    EXPECT_EQ(minuteNumber(table[2].NextRun), minuteNumber(at(9, 0, 7)));
    check(at(7, 0, 7));
    EXPECT_EQ(messages(), std::vector<std::string>{"Morning"});
}

TEST_F(AlarmPassesTest, LongSleepWithAutoStartRunsOnlyInsideTheCatchUpWindow)
{
    settings.AutoStart = true;
    daily(1, "Window closed", 7, 0).StopTime = encodeTime(11, 0);
    daily(2, "Window open", 9, 0).StopTime = encodeTime(13, 0);
    check(at(6, 0), true);
    check(at(12, 0));
    EXPECT_EQ(messages(), std::vector<std::string>{"Window open"});
    EXPECT_EQ(minuteNumber(table[1].NextRun), minuteNumber(at(7, 0, 7)));
    EXPECT_EQ(minuteNumber(table[2].NextRun), minuteNumber(at(9, 0, 7)));
}

TEST_F(AlarmPassesTest, LateRunWhoseStopHasPassedIsNotMade)
{
    TAlarmRec &rec = daily(1, "/opt/apps/editor", 9, 0);
    rec.StopOn = 1;
    rec.StopTime = encodeTime(9, 30);
    check(at(8, 50), true);
    check(at(9, 40));
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(minuteNumber(rec.NextRun), minuteNumber(at(9, 0, 7)));
    EXPECT_EQ(TDateTime(rec.StopAt), 0.0);

    // With the stop still ahead the late run is made.
    check(at(8, 50, 7));
    check(at(9, 20, 7));
    EXPECT_EQ(launcher.started.size(), 1u);
}

TEST_F(AlarmPassesTest, StopInSkippedMinutesStillRuns)
{
    TAlarmRec &rec = daily(1, "/opt/apps/editor", 9, 0);
    rec.StopOn = 1;
    rec.StopTime = encodeTime(9, 30);
    check(at(8, 0), true);
    check(at(9, 0));
    check(at(9, 20));
    check(at(11, 0)); // asleep over the stop time
    EXPECT_EQ(desktop.closed, std::vector<int>{1032});
}

TEST_F(AlarmPassesTest, ClockSetBackRepeatsNothing)
{
    TAlarmRec &rec = daily(1, "/opt/apps/editor", 9, 0);
    rec.StopOn = 1;
    rec.StopTime = encodeTime(9, 10);
    daily(2, "Quarter past", 9, 15);
    check(at(8, 0), true);
    for (int m = 0; m <= 20; ++m)
        check(at(9, m));
    EXPECT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(desktop.closed.size(), 1u);
    EXPECT_EQ(messages(), std::vector<std::string>{"Quarter past"});

    // Set back by an hour (the end of daylight saving, or by hand): the same minutes come again.
    for (int m = 0; m <= 59; ++m)
        check(at(8, m));
    for (int m = 0; m <= 20; ++m)
        check(at(9, m));
    EXPECT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(desktop.closed.size(), 1u);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(AlarmPassesTest, AnEverySeriesLateRunIsMadeWhenItsStopTimeHasCome)
{
    // Every 30 minutes from 3:00 PM, the series ending at 5:00 PM; the tick is held from 5:00 to 5:01.
    TAlarmRec &every = table[1];
    every = alarm("Stretch");
    every.Kind = Every;
    every.StartTime = encodeTime(15, 0);
    every.StopOn = 1;
    every.StopTime = encodeTime(17, 0);
    every.EveryCount = 30;
    every.EveryUnit = 1;
    every.EveryDays = 8;
    check(at(16, 58), true);
    check(at(16, 59));
    EXPECT_TRUE(host.messages.empty());
    check(at(17, 1));
    EXPECT_EQ(messages(), std::vector<std::string>{"Stretch"});
}

// Started, or woken after a long sleep, in the very minute a Recurs day or an Every series begins (or a
// series' grid reaches): that minute's run is made at once, not passed over.
TEST_F(AlarmPassesTest, RunsOfTheCheckedMinuteAreMadeAtStartUpAndAfterALongSleep)
{
    recurs(1, "Weekdays at 7", 8, 7);
    every(2, "Every 15 minutes from 7", 7, 15);
    every(3, "Every hour from 0", 0, 1, 2);
    check(at(7, 0), true);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Weekdays at 7", "Every 15 minutes from 7", "Every hour from 0"}));

    // Asleep from 7:05 Monday to 7:00 Tuesday: the series were due in the sleep, and are due now.
    host.messages.clear();
    check(at(7, 5));
    check(at(7, 0, 7));
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Weekdays at 7", "Every 15 minutes from 7", "Every hour from 0"}));
    EXPECT_EQ(minuteNumber(table[2].NextRun), minuteNumber(at(7, 15, 7)));
}

TEST_F(AlarmPassesTest, AOnceOnlyAlarmCaughtUpOrRunBeforeARestartDoesNotRunWhenItsMinuteComesBack)
{
    settings.AutoStart = true;
    TAlarmRec &once = daily(1, "Dentist", 9, 0);
    once.Kind = Once;
    once.OnceDate = encodeDate(2024, 5, 6);
    once.StopTime = encodeTime(11, 0);
    const auto setBackOverNine = [&] {
        for (int m = 55; m <= 59; ++m)
            check(at(8, m));
        check(at(9, 0));
        check(at(9, 1));
    };
    check(at(10, 0), true); // started at 10:00, inside its window: caught up
    EXPECT_EQ(messages(), std::vector<std::string>{"Dentist"});
    setBackOverNine();
    EXPECT_EQ(host.messages.size(), 1u);

    // Closed and started again (what the passes kept in memory is gone), then set back again.
    settings.AutoStart = false;
    restart();
    check(at(9, 30), true);
    setBackOverNine();
    EXPECT_EQ(host.messages.size(), 1u);
}

// Started again within the minute of its runs (closed, killed, restarted for a DOS line): the next runs
// the file holds say what ran, and nothing runs again; an alarm whose next run is still this minute
// runs once.
TEST_F(AlarmPassesTest, AStartWithinTheMinuteOfARunRunsOnlyWhatHadNotRun)
{
    daily(1, "Daily", 9, 0);
    const TAlarmRec &fiveMinutes = every(2, "Every 5 minutes", 9, 5);
    const TAlarmRec &mondays = recurs(3, "Mondays", 2, 9);
    daily(4, "Once", 9, 0).Kind = Once;
    table[4].OnceDate = encodeDate(2024, 5, 6);
    const std::vector<std::string> all{"Daily", "Every 5 minutes", "Mondays", "Once"};

    check(at(8, 59), true);
    check(at(9, 0));
    ASSERT_EQ(messages(), all);
    EXPECT_EQ(minuteNumber(fiveMinutes.NextRun), minuteNumber(at(9, 5)));
    for (bool autoStart : {false, true}) {
        settings.AutoStart = autoStart;
        restart();
        check(at(9, 0), true);
        EXPECT_EQ(messages(), all) << "Auto Start " << autoStart;
    }
    EXPECT_EQ(minuteNumber(table[1].NextRun), minuteNumber(at(9, 0, 7)));
    EXPECT_EQ(minuteNumber(fiveMinutes.NextRun), minuteNumber(at(9, 5)));
    EXPECT_EQ(minuteNumber(mondays.NextRun), minuteNumber(at(9, 0, 13)));

    // Next Monday the clock was started before 9:00 and killed then: the file says 9:00, so a start
    // within 9:00 runs them all once.
    host.messages.clear();
    check(at(8, 58, 13));
    for (int k = 1; k <= 4; ++k)
        table[k].NextRun = at(9, 0, 13);
    table[4].OnceDate = encodeDate(2024, 5, 13);
    restart();
    check(at(9, 0, 13), true);
    EXPECT_EQ(messages(), all);
}

// Once-only alarms whose minute went by in a sleep, or while the clock did not run, never run: they are
// told once, all of one check together; a caught-up one and one already run are not.
TEST_F(AlarmPassesTest, OnceOnlyAlarmsPassedOverAreToldOnceTogether)
{
    std::vector<std::pair<std::vector<std::string>, bool>> told;
    const auto listen = [&] {
        passes->setPassedOver([&](const std::vector<AlarmPasses::PassedOver> &passed, bool atStartup) {
            std::vector<std::string> texts;
            for (const auto &p : passed)
                texts.push_back(FormatDateTime(kDateTimeFormat, p.minute) + " " + p.text);
            told.emplace_back(texts, atStartup);
        });
    };
    const auto once = [&](int k, const char *text, int hour, int day = 6) -> TAlarmRec & {
        TAlarmRec &rec = daily(k, text, hour, 0);
        rec.Kind = Once;
        rec.OnceDate = encodeDate(2024, 5, day);
        return rec;
    };
    once(1, "Dentist", 9);
    once(2, "Call back", 10);
    once(3, "Later", 14);
    daily(4, "Every day", 9, 30);
    listen();
    check(at(8, 0), true);
    check(at(12, 0)); // asleep from 8:00 to 12:00
    check(at(12, 1));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first,
              (std::vector<std::string>{"5/06/24 9:00 AM Dentist", "5/06/24 10:00 AM Call back"}));
    EXPECT_FALSE(told[0].second);
    EXPECT_TRUE(host.messages.empty());

    // Started on the next day, the clock having last run at 12:01: "Later" came in between. The ones
    // told in the sleep came before that and are not told again.
    restart();
    listen();
    passes->setLastRunning(at(12, 1));
    told.clear();
    check(at(8, 0, 7), true);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, std::vector<std::string>{"5/06/24 2:00 PM Later"});
    EXPECT_TRUE(told[0].second);

    // With Auto Start, one inside its window is caught up instead (stop 12:00 as the fixture sets it).
    restart();
    listen();
    told.clear();
    settings.AutoStart = true;
    once(5, "Caught up", 11, 7);
    passes->setLastRunning(at(8, 0, 7));
    check(at(11, 30, 7), true);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(messages().back(), "Caught up");
}
