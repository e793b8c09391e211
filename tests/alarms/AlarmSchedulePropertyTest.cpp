// Many random records through the schedule rules: they always end, valid ones give whole minutes that
// are not behind the clock, match a day-by-day reference, and a run always moves a repeating alarm on.
#include "AlarmRecords.h"
#include "alarms/AlarmSchedule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace alarmtest;

namespace {

// Feeds generated alarm records and clock times to the schedule functions and checks properties of
// the results rather than fixed answers. Random supplies the numbers, randomNow a clock value in
// several units, and randomValidRecord a record whose codes are in range. The first test computes
// a next run, holds it against the rules for the record's kind, then plays the run: StopAt first,
// since it is derived from NextRun, and then a new NextRun. The second test fills records with
// arbitrary bytes and asks only that the calls return and give a never-due or whole-minute result.
constexpr std::int64_t kMsecPerDay = 86'400'000;

// Seeded with a constant by each test, so a failing record comes back on the next run and its
// index is enough to find it.
class Random
{
public:
    explicit Random(unsigned seed) : m_engine(seed) {}
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    std::uint32_t bits() { return static_cast<std::uint32_t>(m_engine()); }

private:
    std::mt19937 m_engine;
};

// One instant in forms that must agree: ms is today * 86,400,000 + timeMs, and value is ms divided
// by 86,400,000.
struct Now
{
    TDateTime value;
    std::int64_t ms;
    std::int64_t today;
    std::int64_t timeMs;
};

Now randomNow(Random &r)
{
    Now now;
    now.today = encodeDate(1990, 1, 1) + r.between(0, 50 * 366);
    // Three times in ten the clock is 0 to 3 ms past a whole minute, where an alarm is just due or
    // has just run; an even spread would land there about once in 15,000 draws.
    now.timeMs = r.chance(30) ? r.between(0, 1439) * 60'000 + r.between(0, 3) : r.between(0, kMsecPerDay - 1);
    now.ms = now.today * kMsecPerDay + now.timeMs;
    now.value = static_cast<double>(now.ms) / static_cast<double>(kMsecPerDay);
    return now;
}

TAlarmRec randomValidRecord(Random &r, const Now &now)
{
    TAlarmRec rec = alarm(static_cast<AlarmKind>(r.between(1, 4)), r.between(0, 1439) / 1440.0);
    rec.StopOn = r.chance(50);
    rec.StopTime = r.between(0, 1439) / 1440.0;
    rec.Which = static_cast<std::int16_t>(r.between(1, 6));
    rec.RecursDays = static_cast<std::int16_t>(r.between(1, 9));
    rec.EveryUnit = static_cast<std::int16_t>(r.between(1, 2));
    // The ranges end at 59 minutes and 23 hours because 60 minutes or 24 hours makes a record that
    // does not come due.
    rec.EveryCount = static_cast<std::int16_t>(r.between(1, rec.EveryUnit == 1 ? 59 : 23));
    rec.EveryDays = static_cast<std::int16_t>(r.between(1, 10));
    rec.OnceDate = static_cast<double>(now.today + r.between(-3, 3));
    if (r.chance(30)) {
        // As left by a run today or yesterday.
        rec.NextRun = static_cast<double>(now.today - r.between(0, 1)) + rec.StartTime;
        // StopAt takes its date from NextRun, so after a run dated today it tells a catch-up that
        // the alarm already ran.
        ComputeStopAt(rec);
    }
    return rec;
}

int minuteOfDay(TDateTime t)
{
    return static_cast<int>((msecNumber(t) % kMsecPerDay) / 60'000);
}

std::int64_t dayOf(TDateTime t)
{
    return static_cast<std::int64_t>(dateOf(t));
}

// The Recurs rule without catch-up, day by day from its definition.
std::int64_t recursReference(const TAlarmRec &rec, const Now &now)
{
    const int mask = DaySetMask(DayCodes::Recurs, rec.RecursDays);
    const std::int64_t startMs = static_cast<std::int64_t>(minuteOfDay(rec.StartTime)) * 60'000;
    // 80 days are ample: every month holds at least four of each weekday, so a passed monthly day
    // returns within five weeks.
    for (std::int64_t d = now.today; d < now.today + 80; ++d) {
        const TDateTime day = static_cast<double>(d);
        if (!inDaySet(mask, dayOfWeek(day)) || d * kMsecPerDay + startMs <= now.ms)
            continue;
        const DateParts date = decodeDate(day);
        // Counts from the 1st, including days already passed. For weekdays on Monday 4 March 1996,
        // Friday the 1st is one and the 4th is two, so Which 3 matches.
        int ordinal = 0;
        for (int dom = 1; dom <= date.day; ++dom)
            ordinal += inDaySet(mask, dayOfWeek(encodeDate(date.year, date.month, dom)));
        bool laterInMonth = false;
        for (int dom = date.day + 1; dom <= daysInMonth(date.year, date.month); ++dom)
            laterInMonth = laterInMonth || inDaySet(mask, dayOfWeek(encodeDate(date.year, date.month, dom)));
        // Which 1 takes every day of the set, 2 to 5 the first to fourth, and 6 the last one in
        // the month.
        const bool matches = rec.Which == 1 || (rec.Which == 6 ? !laterInMonth : ordinal == rec.Which - 1);
        if (matches)
            return d * 1440 + startMs / 60'000;
    }
    return kNoMinute;
}

TEST(ScheduleProperty, ValidRecords)
{
    Random r(19960301);
    for (int i = 0; i < 20'000; ++i) {
        const Now now = randomNow(r);
        TAlarmRec rec = randomValidRecord(r, now);
        const bool catchUp = r.chance(50);
        ComputeNextRun(rec, catchUp, now.value);
        SCOPED_TRACE(::testing::Message() << "record " << i << " kind " << +rec.Kind << " which "
                                          << +rec.Which << " days " << +rec.RecursDays << " now " << now.ms);

        const std::int64_t next = minuteNumber(rec.NextRun);
        const std::int64_t current = now.ms / 60'000;
        ASSERT_NE(TDateTime(rec.NextRun), kNeverDue);
        ASSERT_EQ(next * 60'000, msecNumber(rec.NextRun)) << "not a whole minute";
        // ComputeNextRun does not report a catch-up, so it is inferred: the run is in the current
        // minute and that is not the start minute. A clock inside the start minute counts as an
        // ordinary run.
        const bool caughtUp = catchUp && rec.Kind != Every && next == current &&
                              minuteOfDay(rec.NextRun) != minuteOfDay(rec.StartTime);
        if (rec.Kind == Once) {
            if (!caughtUp) {
                ASSERT_EQ(next, dayOf(rec.OnceDate) * 1440 + minuteOfDay(rec.StartTime));
            }
        } else {
            ASSERT_GE(next, current);
        }
        if (caughtUp) {
            ASSERT_LT(TDateTime(rec.StartTime), TDateTime(rec.StopTime));
            // StopAt still holds what the earlier run left, so this check has to come before
            // ComputeStopAt below.
            ASSERT_NE(minuteNumber(rec.StopAt), now.today * 1440 + minuteOfDay(rec.StopTime)) << "ran twice";
        } else if (!catchUp && rec.Kind == Recurs) {
            ASSERT_EQ(next, recursReference(rec, now));
        } else if (rec.Kind == Daily) {
            ASSERT_EQ(minuteOfDay(rec.NextRun), minuteOfDay(rec.StartTime));
            ASSERT_LE(dayOf(rec.NextRun), now.today + 1);
        } else if (rec.Kind == Every) {
            const int mask = DaySetMask(DayCodes::Every, rec.EveryDays);
            ASSERT_TRUE(inDaySet(mask, dayOfWeek(rec.NextRun)));
            const std::int64_t interval = rec.EveryCount * (rec.EveryUnit == 1 ? 1 : 60);
            // Negative when the series passed midnight. Start 22:00 every 30 minutes, run at 0:00:
            // 0 - 1320 = -1320, and adding 1440 gives 120, a multiple of 30.
            const std::int64_t fromStart = next - (dayOf(rec.NextRun) * 1440 + minuteOfDay(rec.StartTime));
            // On the grid of the day's series, or of yesterday's when the series passed midnight.
            ASSERT_TRUE(fromStart == 0 || (fromStart > 0 && fromStart % interval == 0) ||
                        (fromStart + 1440) % interval == 0);
        }

        // The run at that minute, as the tick makes it.
        ASSERT_TRUE(IsAlarmDue(rec, fromMinuteNumber(next)));
        // Kept because the second ComputeNextRun overwrites NextRun.
        const TDateTime runMinute = rec.NextRun;
        ComputeStopAt(rec);
        ASSERT_EQ(minuteOfDay(rec.StopAt), minuteOfDay(rec.StopTime));
        ASSERT_EQ(dayOf(rec.StopAt), dayOf(runMinute) + (rec.StopTime < rec.StartTime ? 1 : 0));
        const std::int64_t later = msecNumber(runMinute) + r.between(1, 40);
        ComputeNextRun(rec, false, static_cast<double>(later) / static_cast<double>(kMsecPerDay));
        if (rec.Kind == Once) {
            ASSERT_EQ(minuteNumber(rec.NextRun), dayOf(rec.OnceDate) * 1440 + minuteOfDay(rec.StartTime));
        } else {
            ASSERT_GT(minuteNumber(rec.NextRun), next) << "a run did not move the alarm on";
        }
    }
}

TEST(ScheduleProperty, RandomBytesAlwaysEnd)
{
    Random r(261);
    for (int i = 0; i < 20'000; ++i) {
        TAlarmRec rec;
        auto *bytes = reinterpret_cast<unsigned char *>(&rec);
        for (std::size_t b = 0; b < sizeof rec; ++b)
            bytes[b] = static_cast<unsigned char>(r.bits());
        // Mostly plausible kinds and codes, so that the walks are reached with odd values elsewhere.
        if (r.chance(80))
            rec.Kind = static_cast<std::int16_t>(r.between(0, 5));
        // Reaches ten minutes beyond either end of the day, so times just out of range are tried
        // as well.
        if (r.chance(50)) {
            rec.StartTime = r.between(-10, 1450) / 1440.0;
            rec.StopTime = r.between(-10, 1450) / 1440.0;
        }
        if (r.chance(50)) {
            rec.Which = static_cast<std::int16_t>(r.between(-1, 8));
            rec.RecursDays = static_cast<std::int16_t>(r.between(-1, 11));
            rec.EveryUnit = static_cast<std::int16_t>(r.between(-1, 3));
            rec.EveryCount = static_cast<std::int16_t>(r.between(-2, 70));
            rec.EveryDays = static_cast<std::int16_t>(r.between(-1, 12));
        }
        const Now now = randomNow(r);
        if (r.chance(50))
            rec.OnceDate = static_cast<double>(now.today + r.between(-2, 2));
        ComputeNextRun(rec, r.chance(50), now.value);
        const std::int64_t next = minuteNumber(rec.NextRun);
        ASSERT_TRUE(rec.NextRun == kNeverDue ||
                    (next != kNoMinute && next * 60'000 == msecNumber(rec.NextRun)))
            << i;
        ComputeStopAt(rec);
        ASSERT_TRUE(rec.StopAt == kNeverDue || minuteNumber(rec.StopAt) != kNoMinute) << i;
        // 1e-8 of a day is about 0.9 ms, just past the run, as when a tick has made it.
        if (IsAlarmDue(rec, rec.NextRun))
            ComputeNextRun(rec, false, rec.NextRun + 1e-8);
        IsStopDue(rec, rec.StopAt);
    }
}

} // namespace
