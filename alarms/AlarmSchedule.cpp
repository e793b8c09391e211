// Next runs, stop times and the minute tests, worked out in whole days, minutes and milliseconds.
#include "alarms/AlarmSchedule.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int64_t kMsecPerMinute = 60'000;
constexpr std::int64_t kMsecPerHour = 3'600'000;
constexpr std::int64_t kMinutesPerDay = 1440;
// No rule needs more: "1st" to "last" end within the next month, the others within a week.
constexpr int kMaxDaysWalked = 100;
constexpr int kMaxWeekWalk = 8;

// A time-of-day field as its whole minute of the day (seconds dropped), or -1 when it is no time of
// day at all.
int minuteOfDay(TDateTime t)
{
    const std::int64_t ms = msecNumber(t);
    if (ms == kNoMinute || ms < 0 || ms >= kMsecPerDay)
        return -1;
    return static_cast<int>(ms / kMsecPerMinute);
}

// Walks the calendar one day at a time, keeping the weekday and the month without decoding each day.
class DayCursor
{
public:
    explicit DayCursor(std::int64_t firstDay) : m_day(firstDay), m_weekday(dayOfWeekNumber(firstDay))
    {
        const DateParts date = decodeDate(static_cast<TDateTime>(firstDay));
        m_year = date.year;
        m_month = date.month;
        m_dayOfMonth = date.day;
        m_monthLength = daysInMonth(m_year, m_month);
    }
    std::int64_t day() const { return m_day; }
    int weekday() const { return m_weekday; }
    int month() const { return m_month; }
    int dayOfMonth() const { return m_dayOfMonth; }
    void next()
    {
        ++m_day;
        m_weekday = m_weekday % 7 + 1;
        if (++m_dayOfMonth > m_monthLength) {
            m_dayOfMonth = 1;
            if (++m_month > 12) {
                m_month = 1;
                ++m_year;
            }
            m_monthLength = daysInMonth(m_year, m_month);
        }
    }

private:
    std::int64_t m_day;
    int m_weekday;
    int m_year = 0;
    int m_month = 0;
    int m_dayOfMonth = 0;
    int m_monthLength = 0;
};

// Everything one computation needs, read from the record and the clock once.
struct Moment
{
    std::int64_t nowMs = 0;  // now, in milliseconds since the epoch
    std::int64_t today = 0;  // its day number
    std::int64_t timeMs = 0; // its time of day, with seconds and milliseconds
    std::int64_t startMs = 0;
    std::int64_t stopMs = 0;
    int startMinute = 0;
    int stopMinute = 0;
    bool catchUp = false;
    std::int64_t storedStopAt = kNoMinute; // minute of the StopAt the record holds

    std::int64_t currentMinute() const { return today * kMinutesPerDay + timeMs / kMsecPerMinute; }
    std::int64_t startOn(std::int64_t day) const { return day * kMinutesPerDay + startMinute; }
    // d + StartTime is still ahead of now.
    bool startAhead(std::int64_t day) const { return day * kMsecPerDay + startMs > nowMs; }

    // Today's window StartTime < time < StopTime, closed for a day whose run was already made: a run
    // stores the StopAt that belongs to its date, and a record saved by the editor holds StopAt 0.
    // Without that test, a clock closed and started again inside the window would run the alarm again.
    bool inCatchUpWindow(std::int64_t day) const
    {
        return catchUp && day == today && startMs < timeMs && timeMs < stopMs &&
               storedStopAt != stopAtFor(day);
    }
    std::int64_t stopAtFor(std::int64_t runDay) const
    {
        return (runDay + (stopMinute < startMinute ? 1 : 0)) * kMinutesPerDay + stopMinute;
    }
    // The ending every kind but Every shares.
    std::int64_t ending(std::int64_t day) const
    {
        return inCatchUpWindow(day) ? currentMinute() : startOn(day);
    }
    bool qualifies(std::int64_t day) const { return startAhead(day) || inCatchUpWindow(day); }
};

std::int64_t nextOnce(const TAlarmRec &rec, const Moment &m)
{
    const std::int64_t ms = msecNumber(rec.OnceDate);
    if (ms == kNoMinute)
        return kNoMinute;
    return m.ending(floorDiv(ms, kMsecPerDay));
}

std::int64_t nextRecurs(const TAlarmRec &rec, const Moment &m)
{
    const int mask = DaySetMask(DayCodes::Recurs, rec.RecursDays);
    if (mask == 0)
        return kNoMinute;
    if (rec.Which == 1) {
        // "every": the next day of the mask, today included while its start is ahead.
        std::int64_t d = m.today;
        for (int step = 0; step < kMaxWeekWalk; ++step, ++d)
            if (inDaySet(mask, dayOfWeekNumber(d)) && m.qualifies(d))
                return m.ending(d);
        return kNoMinute;
    }
    if (rec.Which >= 2 && rec.Which <= 5) {
        // The n-th day of the mask in a month counts whether or not it has passed; a passed one
        // sends the search on into the next month.
        const int n = rec.Which - 1;
        const DateParts date = decodeDate(static_cast<TDateTime>(m.today));
        DayCursor d(m.today - (date.day - 1));
        int count = 0;
        int month = d.month();
        for (int step = 0; step < kMaxDaysWalked; ++step, d.next()) {
            if (d.month() != month) {
                count = 0;
                month = d.month();
            }
            if (inDaySet(mask, d.weekday()) && ++count == n && m.qualifies(d.day()))
                return m.ending(d.day());
        }
        return kNoMinute;
    }
    if (rec.Which == 6) {
        // "last": the latest day of the mask in the month that still qualifies.
        const DateParts date = decodeDate(static_cast<TDateTime>(m.today));
        DayCursor d(m.today - (date.day - 1));
        std::int64_t candidate = kNoMinute;
        int month = d.month();
        for (int step = 0; step < kMaxDaysWalked; ++step, d.next()) {
            if (d.month() != month) {
                month = d.month();
                if (candidate != kNoMinute)
                    return m.ending(candidate);
            }
            if (inDaySet(mask, d.weekday()) && m.qualifies(d.day()))
                candidate = d.day();
        }
        return kNoMinute;
    }
    return kNoMinute;
}

std::int64_t nextEvery(const TAlarmRec &rec, const Moment &m)
{
    const int mask = DaySetMask(DayCodes::Every, rec.EveryDays);
    std::int64_t interval = 0;
    if (rec.EveryUnit == 1 && rec.EveryCount >= 1 && rec.EveryCount <= 59)
        interval = rec.EveryCount * kMsecPerMinute;
    else if (rec.EveryUnit == 2 && rec.EveryCount >= 1 && rec.EveryCount <= 23)
        interval = rec.EveryCount * kMsecPerHour;
    if (mask == 0 || interval == 0)
        return kNoMinute;

    std::int64_t d = m.today;
    for (int step = 0; step < kMaxWeekWalk && !inDaySet(mask, dayOfWeekNumber(d)); ++step)
        ++d;
    if (m.timeMs < m.startMs || m.today < d)
        return m.startOn(d);

    // The first time of the grid StartTime + k * interval (k >= 1) that is not earlier than now; it
    // may lie past midnight.
    const std::int64_t k = std::max<std::int64_t>(1, (m.timeMs - m.startMs + interval - 1) / interval);
    const std::int64_t gridMs = m.startMs + k * interval;
    const std::int64_t runDay = d + gridMs / kMsecPerDay;
    const bool stopped = rec.StopOn != 0 && m.timeMs > m.stopMs;
    if (inDaySet(mask, dayOfWeekNumber(runDay)) && !stopped)
        return d * kMinutesPerDay + gridMs / kMsecPerMinute;

    // The series is over for today: the next day of the mask, at StartTime.
    for (int step = 0; step < kMaxWeekWalk; ++step, ++d)
        if (inDaySet(mask, dayOfWeekNumber(d)) && m.startAhead(d))
            return m.startOn(d);
    return kNoMinute;
}

std::int64_t nextRunMinute(const TAlarmRec &rec, bool CatchUp, TDateTime now)
{
    Moment m;
    m.nowMs = msecNumber(now);
    m.startMinute = minuteOfDay(rec.StartTime);
    m.stopMinute = minuteOfDay(rec.StopTime);
    if (m.nowMs == kNoMinute || m.startMinute < 0 || m.stopMinute < 0)
        return kNoMinute;
    m.today = floorDiv(m.nowMs, kMsecPerDay);
    m.timeMs = m.nowMs - m.today * kMsecPerDay;
    m.startMs = m.startMinute * kMsecPerMinute;
    m.stopMs = m.stopMinute * kMsecPerMinute;
    m.catchUp = CatchUp;
    m.storedStopAt = minuteNumber(rec.StopAt);

    switch (rec.Kind) {
    case Once:
        return nextOnce(rec, m);
    case Recurs:
        return nextRecurs(rec, m);
    case Every:
        return nextEvery(rec, m);
    case Daily: {
        std::int64_t d = m.today;
        if (m.timeMs > m.startMs && !m.inCatchUpWindow(d))
            ++d;
        return m.ending(d);
    }
    default:
        // A free slot's NextRun means nothing; an unknown kind never runs.
        return kNoMinute;
    }
}

TDateTime dateTimeOfMinute(std::int64_t minute)
{
    if (minute == kNoMinute)
        return kNeverDue;
    const TDateTime t = fromMinuteNumber(minute);
    return isValidDateTime(t) ? t : kNeverDue;
}

bool isDueMinute(TDateTime stored, TDateTime CurrentMinute)
{
    const std::int64_t minute = minuteNumber(stored);
    return minute != kNoMinute && minute != minuteNumber(kNeverDue) && minute == minuteNumber(CurrentMinute);
}

} // namespace

int DaySetMask(DayCodes table, int code)
{
    constexpr int kAll = 0x7f;
    constexpr int kMondayToFriday = 0x3e;
    constexpr int kSundayAndSaturday = 0x41;
    if (code >= 1 && code <= 7)
        return 1 << (code - 1);
    if (table == DayCodes::Recurs) {
        switch (code) {
        case 8:
            return kMondayToFriday;
        case 9:
            return kSundayAndSaturday;
        default:
            return 0;
        }
    }
    switch (code) {
    case 8:
        return kAll;
    case 9:
        return kMondayToFriday;
    case 10:
        return kSundayAndSaturday;
    default:
        return 0;
    }
}

void ComputeNextRun(TAlarmRec &rec, bool CatchUp, const Clock &clock)
{
    ComputeNextRun(rec, CatchUp, clock.Now());
}

void ComputeNextRun(TAlarmRec &rec, bool CatchUp, TDateTime now)
{
    rec.NextRun = dateTimeOfMinute(nextRunMinute(rec, CatchUp, now));
}

void ComputeStopAt(TAlarmRec &rec)
{
    const std::int64_t run = minuteNumber(rec.NextRun);
    const int start = minuteOfDay(rec.StartTime);
    const int stop = minuteOfDay(rec.StopTime);
    if (run == kNoMinute || run == minuteNumber(kNeverDue) || start < 0 || stop < 0) {
        rec.StopAt = kNeverDue;
        return;
    }
    std::int64_t base = floorDiv(run, kMinutesPerDay);
    if (stop < start)
        ++base; // the stop time falls on the next calendar day
    rec.StopAt = dateTimeOfMinute(base * kMinutesPerDay + stop);
}

bool IsAlarmDue(const TAlarmRec &rec, TDateTime CurrentMinute)
{
    return rec.Kind >= Once && rec.Kind <= Daily && rec.Active != 0 &&
           isDueMinute(rec.NextRun, CurrentMinute);
}

bool IsStopDue(const TAlarmRec &rec, TDateTime CurrentMinute)
{
    const bool stoppable = rec.Kind == Once || rec.Kind == Recurs || rec.Kind == Daily;
    return stoppable && rec.Active != 0 && rec.StopOn != 0 && isDueMinute(rec.StopAt, CurrentMinute);
}
