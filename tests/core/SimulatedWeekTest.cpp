// A simulated week of alarms: the real application object with fakes, driven minute by minute through
// seven days in a real time zone, across a daylight-saving change, clocks set forward and back, sleeps,
// announce requests and a restart. A model of the alarm rules of its own, written from the calendar,
// says which runs must happen and in which minute; the runs the program makes must be exactly those.
#include "core/application/Application.h"
#include "platform/SystemClock.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeView.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace chr = std::chrono;

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinutesPerDay = 1440;

constexpr int hm(int hour, int minute)
{
    return hour * 60 + minute;
}

// Local minutes: days since 1 January 1970 of the local calendar, times 1440, plus the minute of the day.
std::int64_t dayOf(std::int64_t minute)
{
    return minute >= 0 ? minute / kMinutesPerDay : -((-minute + kMinutesPerDay - 1) / kMinutesPerDay);
}
int minuteOfDay(std::int64_t minute)
{
    return static_cast<int>(minute - dayOf(minute) * kMinutesPerDay);
}
chr::year_month_day calendarDay(std::int64_t day)
{
    return chr::year_month_day{chr::sys_days{chr::days{day}}};
}
std::int64_t dayNumber(int year, unsigned month, unsigned day)
{
    return chr::sys_days{chr::year{year} / month / day}.time_since_epoch().count();
}
// 1 = Sunday ... 7 = Saturday.
int weekdayOf(std::int64_t day)
{
    return static_cast<int>(chr::weekday{chr::sys_days{chr::days{day}}}.c_encoding()) + 1;
}

// The local minute the clock shows at a moment of the system clock.
std::int64_t localMinute(time_t seconds)
{
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return dayNumber(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                     static_cast<unsigned>(tm.tm_mday)) *
               kMinutesPerDay +
           tm.tm_hour * 60 + tm.tm_min;
}

std::string describe(std::int64_t minute, std::int64_t firstDay)
{
    const chr::year_month_day d = calendarDay(dayOf(minute));
    static const char *const names[] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    char text[64];
    std::snprintf(text, sizeof text, "%s %04d-%02u-%02u %02d:%02d (day %lld)",
                  names[weekdayOf(dayOf(minute))], static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()), minuteOfDay(minute) / 60,
                  minuteOfDay(minute) % 60, static_cast<long long>(dayOf(minute) - firstDay));
    return text;
}

enum class Kind { Once, Recurs, Every, Daily };

// One alarm as the editor would store it. Once: onceDay counts from the week's first day. Recurs:
// which 1 "every", 2-5 "1st"-"4th", 6 "last", days the RecursDays code. Every: count minutes or
// hours, days the EveryDays code.
struct Spec
{
    std::string text;
    Kind kind = Kind::Daily;
    int start = 0;
    int stop = hm(23, 0);
    bool stopOn = false;
    int onceDay = 0;
    int which = 1;
    int days = 8;
    int count = 0;
    bool hours = false;
    bool active = true;
};

// Weekday bits, bit (weekday - 1).
int dayMask(Kind kind, int code)
{
    if (code >= 1 && code <= 7)
        return 1 << (code - 1);
    constexpr int mondayToFriday = 0x3e, saturdayAndSunday = 0x41, all = 0x7f;
    if (kind == Kind::Recurs)
        return code == 8 ? mondayToFriday : code == 9 ? saturdayAndSunday : 0;
    return code == 8 ? all : code == 9 ? mondayToFriday : code == 10 ? saturdayAndSunday : 0;
}
bool inMask(int mask, std::int64_t day)
{
    return (mask >> (weekdayOf(day) - 1)) & 1;
}

// What the rules promise, worked out from the calendar: every occurrence of each alarm over the
// week and the weeks after it, and per minute check which alarms run.
class WeekModel
{
public:
    struct Run
    {
        std::int64_t minute;
        std::string text;
        bool operator<(const Run &o) const { return minute != o.minute ? minute < o.minute : text < o.text; }
        bool operator==(const Run &o) const = default;
    };

    WeekModel(std::vector<Spec> specs, std::int64_t firstDay, bool autoStart)
        : m_specs(std::move(specs)), m_firstDay(firstDay), m_autoStart(autoStart), m_state(m_specs.size())
    {
        for (const Spec &s : m_specs)
            m_occurrences.push_back(occurrences(s));
    }

    // The program was started (again): its first minute check recomputes every alarm.
    void started() { m_startup = true; }

    // One minute check at minute c.
    void check(std::int64_t c)
    {
        std::int64_t lo = c, hi = c - 1; // the minutes no check saw since the last one
        if (m_startup) {
            for (std::size_t i = 0; i < m_specs.size(); ++i)
                m_state[i].pending = recompute(i, c);
        } else if (m_previous && c - *m_previous > 1) {
            lo = *m_previous + 1;
            hi = c - 1;
        }
        const std::int64_t skipped = hi - lo + 1;
        for (std::size_t i = 0; i < m_specs.size(); ++i) {
            const Spec &s = m_specs[i];
            State &st = m_state[i];
            if (!s.active || (s.kind == Kind::Once && st.onceRan))
                continue;
            if (st.pending >= lo && st.pending <= hi) {
                if (skipped <= 60) {
                    // One late run for whatever was missed, unless the missed run's stop time has come
                    // (an Every series' stop time ends the series and stops no run).
                    const std::int64_t day = dayOf(st.pending);
                    const bool stopPassed = s.kind != Kind::Every && s.stopOn && stopAt(s, day) <= c;
                    st.onceRan = s.kind == Kind::Once;
                    st.pending = afterRun(i, c);
                    if (!stopPassed)
                        run(i, c, day);
                    continue;
                }
                // A long gap: as at start-up, with this minute counted as due.
                st.pending = recompute(i, c);
            }
            if (st.pending == c) {
                st.onceRan = s.kind == Kind::Once;
                st.pending = afterRun(i, c);
                run(i, c, dayOf(c));
            }
        }
        m_startup = false;
        m_previous = c;
    }

    const std::vector<Run> &runs() const { return m_runs; }

private:
    struct Occurrence
    {
        std::int64_t minute;
        bool tail; // an Every series' run past midnight, which belongs to the day before
    };
    struct State
    {
        std::int64_t pending = kNever;
        std::int64_t lastRunDay = std::numeric_limits<std::int64_t>::min();
        bool onceRan = false;
    };

    std::vector<Occurrence> occurrences(const Spec &s) const
    {
        std::vector<Occurrence> list;
        const auto add = [&](std::int64_t day, int minute, bool tail) {
            const std::int64_t m = day * kMinutesPerDay + minute;
            for (Occurrence &o : list)
                if (o.minute == m) {
                    o.tail = o.tail && tail;
                    return;
                }
            list.push_back({m, tail});
        };
        const int mask = dayMask(s.kind, s.days);
        for (std::int64_t d = m_firstDay - 3; d < m_firstDay + 80; ++d) {
            const chr::year_month_day ymd = calendarDay(d);
            switch (s.kind) {
            case Kind::Once:
                if (d == m_firstDay + s.onceDay)
                    add(d, s.start, false);
                break;
            case Kind::Daily:
                add(d, s.start, false);
                break;
            case Kind::Recurs: {
                if (!inMask(mask, d))
                    break;
                if (s.which == 1) {
                    add(d, s.start, false);
                    break;
                }
                // The n-th day of the mask in its month, or the last one.
                const std::int64_t first = d - (static_cast<unsigned>(ymd.day()) - 1);
                const std::int64_t last =
                    dayNumber(static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                              static_cast<unsigned>(
                                  chr::year_month_day_last{ymd.year() / ymd.month() / chr::last}.day()));
                int nth = 0;
                for (std::int64_t e = first; e <= d; ++e)
                    nth += inMask(mask, e);
                bool laterInMonth = false;
                for (std::int64_t e = d + 1; e <= last; ++e)
                    laterInMonth = laterInMonth || inMask(mask, e);
                if ((s.which >= 2 && s.which <= 5 && nth == s.which - 1) || (s.which == 6 && !laterInMonth))
                    add(d, s.start, false);
                break;
            }
            case Kind::Every: {
                if (!inMask(mask, d))
                    break;
                // StartTime, then every interval while the run before was earlier than StopTime; a series
                // that runs on past midnight makes one more run on the next day when that day is in the mask.
                const int interval = s.count * (s.hours ? 60 : 1);
                int g = s.start;
                add(d, g, false);
                while (!(s.stopOn && g >= s.stop)) {
                    const int next = g + interval;
                    if (next >= static_cast<int>(kMinutesPerDay)) {
                        if (inMask(mask, d + 1))
                            add(d + 1, next - static_cast<int>(kMinutesPerDay), true);
                        break;
                    }
                    g = next;
                    add(d, g, false);
                }
                break;
            }
            }
        }
        std::sort(list.begin(), list.end(),
                  [](const Occurrence &a, const Occurrence &b) { return a.minute < b.minute; });
        return list;
    }

    // The first occurrence at or after minute m; a run past midnight counts only when reckoned from the
    // day before (a reckoning made on its own day starts that day's series at StartTime).
    std::int64_t firstFrom(std::size_t i, std::int64_t m, std::int64_t reckonedOn) const
    {
        for (const Occurrence &o : m_occurrences[i])
            if (o.minute >= m && !(o.tail && dayOf(o.minute) == reckonedOn))
                return o.minute;
        return kNever;
    }
    bool occursOn(std::size_t i, std::int64_t day) const
    {
        for (const Occurrence &o : m_occurrences[i])
            if (!o.tail && dayOf(o.minute) == day)
                return true;
        return false;
    }
    static std::int64_t stopAt(const Spec &s, std::int64_t runDay)
    {
        return (runDay + (s.stop < s.start ? 1 : 0)) * kMinutesPerDay + s.stop;
    }
    std::int64_t ownMinute(std::size_t i) const { return m_occurrences[i].front().minute; }

    // Start-up, and after a long gap: with "Auto Start", an alarm of today whose window
    // StartTime < time < StopTime is open, and that has not run for today, runs now.
    std::int64_t recompute(std::size_t i, std::int64_t c) const
    {
        const Spec &s = m_specs[i];
        const std::int64_t today = dayOf(c);
        const int time = minuteOfDay(c);
        // A run of this very minute is due, reckoned a moment before it.
        if (firstFrom(i, c, dayOf(c - 1)) == c)
            return c;
        if (m_autoStart && s.kind != Kind::Every && occursOn(i, today) && s.start < time && time < s.stop &&
            m_state[i].lastRunDay != today)
            return c;
        if (s.kind == Kind::Once)
            return ownMinute(i);
        return firstFrom(i, c, today);
    }
    // After a run made in minute c.
    std::int64_t afterRun(std::size_t i, std::int64_t c) const
    {
        if (m_specs[i].kind == Kind::Once)
            return ownMinute(i);
        return firstFrom(i, c + 1, dayOf(c));
    }
    void run(std::size_t i, std::int64_t c, std::int64_t runDay)
    {
        m_state[i].lastRunDay = runDay;
        m_runs.push_back({c, m_specs[i].text});
    }

    std::vector<Spec> m_specs;
    std::int64_t m_firstDay;
    bool m_autoStart;
    std::vector<std::vector<Occurrence>> m_occurrences;
    std::vector<State> m_state;
    std::optional<std::int64_t> m_previous;
    bool m_startup = true;
    std::vector<Run> m_runs;
};

// Days count from the week's first day, a Thursday; what happens on which day is in the week's events.
std::vector<Spec> weekAlarms()
{
    using K = Kind;
    return {
        {.text = "Once at the start-up minute", .kind = K::Once, .start = hm(7, 0), .onceDay = 0},
        {.text = "Once in the 45-minute jump", .kind = K::Once, .start = hm(10, 30), .onceDay = 0},
        {.text = "Once before the 45-minute set-back", .kind = K::Once, .start = hm(11, 50), .onceDay = 0},
        {.text = "Once before the 41-minute set-back", .kind = K::Once, .start = hm(12, 5), .onceDay = 1},
        {.text = "Once asleep, stopped before the resume",
         .kind = K::Once,
         .start = hm(7, 0),
         .stop = hm(8, 0),
         .stopOn = true,
         .onceDay = 2},
        {.text = "Once asleep, running at the resume",
         .kind = K::Once,
         .start = hm(8, 30),
         .stop = hm(10, 0),
         .stopOn = true,
         .onceDay = 2},
        {.text = "Once in the 3-hour jump",
         .kind = K::Once,
         .start = hm(14, 30),
         .stop = hm(18, 0),
         .onceDay = 2},
        {.text = "Once in the changed hour", .kind = K::Once, .start = hm(2, 30), .onceDay = 3},
        {.text = "Once before the restart", .kind = K::Once, .start = hm(19, 0), .onceDay = 4},
        {.text = "Once in the 2-hour sleep", .kind = K::Once, .start = hm(7, 30), .onceDay = 5},
        {.text = "Recurs every Monday 8:00",
         .kind = K::Recurs,
         .start = hm(8, 0),
         .stop = hm(12, 0),
         .days = 2},
        {.text = "Recurs every weekday 7:00 to 7:45",
         .kind = K::Recurs,
         .start = hm(7, 0),
         .stop = hm(7, 45),
         .stopOn = true,
         .days = 8},
        {.text = "Recurs every weekend day 10:00",
         .kind = K::Recurs,
         .start = hm(10, 0),
         .stop = hm(12, 0),
         .days = 9},
        {.text = "Recurs every Sunday 2:15", .kind = K::Recurs, .start = hm(2, 15), .days = 1},
        {.text = "Recurs 1st Thursday 9:15", .kind = K::Recurs, .start = hm(9, 15), .which = 2, .days = 5},
        {.text = "Recurs 2nd Friday 12:00", .kind = K::Recurs, .start = hm(12, 0), .which = 3, .days = 6},
        {.text = "Recurs 2nd Monday 12:10", .kind = K::Recurs, .start = hm(12, 10), .which = 3, .days = 2},
        {.text = "Recurs 2nd Sunday 9:00", .kind = K::Recurs, .start = hm(9, 0), .which = 3, .days = 1},
        {.text = "Recurs 3rd Tuesday 13:00", .kind = K::Recurs, .start = hm(13, 0), .which = 4, .days = 3},
        {.text = "Recurs 4th Monday 8:45", .kind = K::Recurs, .start = hm(8, 45), .which = 5, .days = 2},
        {.text = "Recurs 4th Friday 14:40", .kind = K::Recurs, .start = hm(14, 40), .which = 5, .days = 6},
        {.text = "Recurs last Thursday 12:30", .kind = K::Recurs, .start = hm(12, 30), .which = 6, .days = 5},
        {.text = "Recurs last Sunday 2:45", .kind = K::Recurs, .start = hm(2, 45), .which = 6, .days = 1},
        {.text = "Recurs last weekday 17:00", .kind = K::Recurs, .start = hm(17, 0), .which = 6, .days = 8},
        {.text = "Every 15 minutes 8:00 to 17:00",
         .kind = K::Every,
         .start = hm(8, 0),
         .stop = hm(17, 0),
         .stopOn = true,
         .count = 15},
        {.text = "Every 20 minutes on weekdays 9:00 to 17:10",
         .kind = K::Every,
         .start = hm(9, 0),
         .stop = hm(17, 10),
         .stopOn = true,
         .days = 9,
         .count = 20},
        {.text = "Every 2 hours on weekdays from 20:00",
         .kind = K::Every,
         .start = hm(20, 0),
         .days = 9,
         .count = 2,
         .hours = true},
        {.text = "Every 30 minutes from 22:00", .kind = K::Every, .start = hm(22, 0), .count = 30},
        {.text = "Every hour at weekends from 6:00",
         .kind = K::Every,
         .start = hm(6, 0),
         .days = 10,
         .count = 1,
         .hours = true},
        {.text = "Every 45 minutes on Sundays from 1:15",
         .kind = K::Every,
         .start = hm(1, 15),
         .days = 1,
         .count = 45},
        {.text = "Every 5 minutes 0:00 to 0:30",
         .kind = K::Every,
         .start = hm(0, 0),
         .stop = hm(0, 30),
         .stopOn = true,
         .count = 5},
        {.text = "Every 7 minutes on weekdays 11:58 to 13:00",
         .kind = K::Every,
         .start = hm(11, 58),
         .stop = hm(13, 0),
         .stopOn = true,
         .days = 9,
         .count = 7},
        {.text = "Every 3 hours 0:30 to 20:00",
         .kind = K::Every,
         .start = hm(0, 30),
         .stop = hm(20, 0),
         .stopOn = true,
         .count = 3,
         .hours = true},
        {.text = "Every 10 minutes from 7:00, stopping before it starts",
         .kind = K::Every,
         .start = hm(7, 0),
         .stop = hm(6, 0),
         .stopOn = true,
         .count = 10},
        {.text = "Every hour from 0:00", .kind = K::Every, .start = hm(0, 0), .count = 1, .hours = true},
        {.text = "Daily 7:00, window to 9:30", .kind = K::Daily, .start = hm(7, 0), .stop = hm(9, 30)},
        {.text = "Daily 12:20 to 12:30",
         .kind = K::Daily,
         .start = hm(12, 20),
         .stop = hm(12, 30),
         .stopOn = true},
        {.text = "Daily 23:59", .kind = K::Daily, .start = hm(23, 59)},
        {.text = "Daily 0:00", .kind = K::Daily, .start = hm(0, 0)},
        {.text = "Daily 2:30", .kind = K::Daily, .start = hm(2, 30), .stop = hm(4, 0)},
        {.text = "Daily 5:00 to 4:00 the next day",
         .kind = K::Daily,
         .start = hm(5, 0),
         .stop = hm(4, 0),
         .stopOn = true},
        {.text = "Daily 14:45 to 16:00",
         .kind = K::Daily,
         .start = hm(14, 45),
         .stop = hm(16, 0),
         .stopOn = true},
        {.text = "Daily 15:00, window to 18:00", .kind = K::Daily, .start = hm(15, 0), .stop = hm(18, 0)},
        {.text = "Daily 19:30", .kind = K::Daily, .start = hm(19, 30)},
        {.text = "Daily 6:55, window to 8:00", .kind = K::Daily, .start = hm(6, 55), .stop = hm(8, 0)},
        {.text = "Daily 10:40", .kind = K::Daily, .start = hm(10, 40), .stop = hm(12, 0)},
        {.text = "Daily 20:15, window to 21:00", .kind = K::Daily, .start = hm(20, 15), .stop = hm(21, 0)},
        {.text = "Daily 8:50", .kind = K::Daily, .start = hm(8, 50), .stop = hm(12, 0)},
        {.text = "Daily 9:00, switched off", .kind = K::Daily, .start = hm(9, 0), .active = false},
    };
}

TAlarmRec record(const Spec &s, std::int64_t firstDay)
{
    TAlarmRec rec;
    rec.Kind = static_cast<std::int16_t>(s.kind == Kind::Once     ? Once
                                         : s.kind == Kind::Recurs ? Recurs
                                         : s.kind == Kind::Every  ? Every
                                                                  : Daily);
    rec.Active = s.active ? 1 : 0;
    rec.Text.assign(s.text);
    rec.WaveFile.assign("NONE");
    rec.StartTime = encodeTime(s.start / 60, s.start % 60);
    rec.StopTime = encodeTime(s.stop / 60, s.stop % 60);
    rec.StopOn = s.stopOn ? 1 : 0;
    const chr::year_month_day once = calendarDay(firstDay + s.onceDay);
    rec.OnceDate =
        encodeDate(static_cast<int>(once.year()), static_cast<int>(static_cast<unsigned>(once.month())),
                   static_cast<int>(static_cast<unsigned>(once.day())));
    rec.Which = static_cast<std::int16_t>(s.which);
    rec.RecursDays = static_cast<std::int16_t>(s.kind == Kind::Recurs ? s.days : 1);
    rec.EveryDays = static_cast<std::int16_t>(s.kind == Kind::Every ? s.days : 8);
    rec.EveryCount = static_cast<std::int16_t>(s.count > 0 ? s.count : 1);
    rec.EveryUnit = s.hours ? 2 : 1;
    return rec;
}

// The message windows the alarms open, with the minute the clock showed when each opened.
class RunRecorder : public FakeWindows
{
public:
    void openMessageAlarm(const std::string &text, const std::string &waveFile) override
    {
        FakeWindows::openMessageAlarm(text, waveFile);
        runs.push_back({minute, text});
    }
    std::int64_t minute = 0;
    std::vector<WeekModel::Run> runs;
};

// TZ for the test's lifetime.
class ZoneGuard
{
public:
    explicit ZoneGuard(const char *zone)
    {
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

struct Week
{
    const char *zone;
    int year;
    unsigned month, day; // a Thursday; the Sunday after it the clocks change
    bool autoStart;
};

void PrintTo(const Week &week, std::ostream *out)
{
    *out << week.zone << " from " << week.year << "-" << week.month << "-" << week.day << ", Auto Start "
         << (week.autoStart ? "on" : "off");
}

std::string weekName(const ::testing::TestParamInfo<Week> &info)
{
    std::string name = info.param.zone;
    for (char &c : name)
        if (c == '/')
            c = '_';
    return name + (info.param.autoStart ? "_AutoStart" : "_NoAutoStart");
}

class SimulatedWeekTest : public ::testing::TestWithParam<Week>
{
};

// What happens to the clock, at moments of the real time (local, day counted from the week's first).
struct Moment
{
    enum What { Tick, HotKey, SecondCopy, Offset, SleepStart, SleepEnd, Close, Open } what;
    double at;      // seconds of the system clock
    double minutes; // Offset: the clock set forward (or back) by this many minutes
};

} // namespace

TEST_P(SimulatedWeekTest, EveryRunHappensOnceInItsMinuteOrTheFirstCheckAfter)
{
    const Week week = GetParam();
    ZoneGuard zone(week.zone);
    const std::int64_t firstDay = dayNumber(week.year, week.month, week.day);
    ASSERT_EQ(weekdayOf(firstDay), 5);
    const auto at = [&](int day, int hour, int minute, double second = 0) {
        const chr::year_month_day d = calendarDay(firstDay + day);
        std::tm tm{};
        tm.tm_year = static_cast<int>(d.year()) - 1900;
        tm.tm_mon = static_cast<int>(static_cast<unsigned>(d.month())) - 1;
        tm.tm_mday = static_cast<int>(static_cast<unsigned>(d.day()));
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_isdst = -1;
        return static_cast<double>(std::mktime(&tm)) + second;
    };

    unsigned seed = 20240307;
    if (const char *s = std::getenv("HORAVOX_WEEK_SEED"))
        seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    std::mt19937 random(seed);
    std::cout << "simulated week seed " << seed << " (HORAVOX_WEEK_SEED sets it)\n";

    // The week's events, and a tick a few milliseconds to seconds into every minute, sometimes held up
    // most of a minute, sometimes a second tick, a hot-key press or a second copy in the minute.
    std::vector<Moment> moments = {
        {Moment::Open, at(0, 6, 59, 58), 0},
        {Moment::Offset, at(0, 10, 7, 30), 45},   // set forward 45 minutes
        {Moment::Offset, at(0, 11, 30, 30), -45}, // and back again: its minutes come round again
        {Moment::HotKey, at(1, 12, 5, 40), 0},
        {Moment::Offset, at(1, 12, 40, 30), -41}, // set back 41 minutes
        {Moment::Offset, at(1, 13, 30, 30), 41},
        {Moment::SleepStart, at(2, 1, 0, 30), 0}, // asleep for eight hours
        {Moment::SleepEnd, at(2, 9, 0, 20), 0},
        {Moment::SecondCopy, at(2, 9, 0, 40), 0},
        {Moment::Offset, at(2, 14, 10, 30), 180}, // three hours forward, then back
        {Moment::Offset, at(2, 16, 0, 30), -180},
        {Moment::HotKey, at(3, 3, 0, 30), 0},      // after the hour the clocks change
        {Moment::SleepStart, at(3, 5, 10, 30), 0}, // a short sleep
        {Moment::SleepEnd, at(3, 5, 30, 20), 0},
        {Moment::Close, at(4, 20, 0, 30), 0}, // closed, and started again half an hour later
        {Moment::Open, at(4, 20, 30, 10), 0},
        {Moment::Offset, at(4, 21, 0, 30), -130}, // back before the restart, then right again
        {Moment::Offset, at(4, 22, 0, 30), 130},
        {Moment::SleepStart, at(5, 6, 50, 10), 0}, // asleep for two whole hours
        {Moment::SleepEnd, at(5, 8, 50, 40), 0},
    };
    const double first = at(0, 7, 0);
    const double last = first + 7 * 86400.0;
    moments.push_back({Moment::Tick, first + 2.0, 0});
    for (double minute = first + 60; minute < last; minute += 60) {
        const int roll = static_cast<int>(random() % 100);
        const double into = roll < 4 ? 40.0 + random() % 19 : 0.005 + (random() % 2500) / 1000.0;
        moments.push_back({Moment::Tick, minute + into, 0});
        if (roll >= 90)
            moments.push_back({Moment::Tick, minute + 59.5, 0});
        else if (roll >= 87)
            moments.push_back({Moment::HotKey, minute + 59.0, 0});
    }
    std::stable_sort(moments.begin(), moments.end(),
                     [](const Moment &a, const Moment &b) { return a.at < b.at; });

    TempFolder folder;
    {
        AlarmTable table;
        table.LoadAlarmTable(folder.file("Alarm.REc"));
        for (const Spec &s : weekAlarms())
            ASSERT_NE(table.InsertInOrder(record(s, firstDay)), 0) << s.text;
        table.SaveAlarmTable(folder.file("Alarm.REc"));
    }
    folder.write("Horavox.ini", std::string("[Options]\nAuto Start=") + (week.autoStart ? "True" : "False") +
                                    "\n[Voice]\nHowOften=15\n");

    WeekModel model(weekAlarms(), firstDay, week.autoStart);
    FakeServices fakes;
    FakeView view;
    RunRecorder windows;
    std::unique_ptr<Application> app;
    double offset = 0; // how far the clock was set off the real time, in seconds
    bool asleep = false;
    std::optional<std::int64_t> lastCheck;
    bool announcePending = false;
    int readings = 0, checks = 0;

    const auto setClock = [&](double seconds) {
        const double whole = std::floor(seconds);
        fakes.clock.set(
            SystemClock::localTime(static_cast<time_t>(whole), static_cast<int>((seconds - whole) * 1000)));
        windows.minute = localMinute(static_cast<time_t>(whole));
        return windows.minute;
    };
    // One tick of the program, and the same minute check in the model when the tick makes one.
    const auto tick = [&](double seconds, bool hotKey) {
        if (!app || asleep)
            return;
        const std::int64_t c = setClock(seconds);
        ++readings;
        if (hotKey)
            app->AnnounceTimeCallback();
        else
            app->tick().Timer1Timer();
        fakes.sound.finishSequences();
        if (hotKey || announcePending || !lastCheck || *lastCheck != c) {
            model.check(c);
            lastCheck = c;
            announcePending = false;
            ++checks;
        }
    };

    for (const Moment &m : moments) {
        const double clock = m.at + offset;
        switch (m.what) {
        case Moment::Tick:
            tick(clock, false);
            break;
        case Moment::HotKey:
            tick(clock, true);
            break;
        case Moment::SecondCopy:
            app->announceRequest();
            announcePending = true;
            tick(clock + 1, false);
            break;
        case Moment::Offset:
            // A clock that is set runs a tick at once.
            offset += m.minutes * 60;
            tick(m.at + offset, false);
            break;
        case Moment::SleepStart:
            asleep = true;
            break;
        case Moment::SleepEnd:
            asleep = false;
            tick(clock, false);
            break;
        case Moment::Close:
            ASSERT_TRUE(app->SaveSettings(Application::Report::StandardError));
            app.reset();
            break;
        case Moment::Open:
            setClock(clock);
            app = std::make_unique<Application>(folder.path(), fakes.services());
            app->setWindows(&windows);
            app->FormCreate(view);
            ASSERT_EQ(app->creationError(), "");
            model.started();
            lastCheck.reset();
            tick(clock + 4, false); // the window is up some seconds later
            break;
        }
    }

    std::vector<WeekModel::Run> expected = model.runs(), made = windows.runs;
    std::sort(expected.begin(), expected.end());
    std::sort(made.begin(), made.end());
    std::vector<WeekModel::Run> missing, extra;
    std::set_difference(expected.begin(), expected.end(), made.begin(), made.end(),
                        std::back_inserter(missing));
    std::set_difference(made.begin(), made.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    std::ostringstream report;
    for (const auto &r : missing)
        report << "  missing: " << r.text << " at " << describe(r.minute, firstDay) << "\n";
    for (const auto &r : extra)
        report << "  not due: " << r.text << " at " << describe(r.minute, firstDay) << "\n";
    EXPECT_TRUE(missing.empty() && extra.empty()) << report.str();
    std::cout << "simulated week in " << week.zone << " (Auto Start " << (week.autoStart ? "on" : "off")
              << "): " << weekAlarms().size() << " alarms, " << readings << " clock readings, " << checks
              << " minute checks, " << expected.size() << " runs expected, " << made.size() << " made\n";
}

// A Thursday in each zone's week of a daylight-saving change: New York springs forward on Sunday
// 10 March 2024 (2:00 to 3:00), Berlin falls back on Sunday 27 October 2024 (3:00 to 2:00).
INSTANTIATE_TEST_SUITE_P(Weeks, SimulatedWeekTest,
                         ::testing::Values(Week{"America/New_York", 2024, 3, 7, false},
                                           Week{"America/New_York", 2024, 3, 7, true},
                                           Week{"Europe/Berlin", 2024, 10, 24, false},
                                           Week{"Europe/Berlin", 2024, 10, 24, true}),
                         weekName);
