// Calendar arithmetic for TDateTime, in whole days and whole milliseconds.
#include "common/TDateTime.h"

#include <cmath>

namespace {

// 0001-01-01 and 9999-12-31 as days since 1899-12-30.
constexpr double kMinDate = -693593.0;
// An exclusive bound, one past the last day, so that every time on 9999-12-31 is still valid.
constexpr double kMaxDate = 2958466.0;

// Days since 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years run from March here, so January and February count to the year before and a leap day
    // comes last.
    y -= m <= 2;
    // Rounds down for negative years too: year -1 falls in era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March is month 0. 1 January has month 10, and (153 * 10 + 2) / 5 gives day 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

DateParts civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing: day 1460, a 29 February, gives 1459 / 365 = 3,
    // where 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Undoes the month formula: day 306 gives 1532 / 153 = 10, which is January.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return DateParts{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// 1899-12-30 is day -25569 of the Unix day count.
constexpr std::int64_t kEpochOffset = -25569;

} // namespace

bool isValidDateTime(TDateTime t)
{
    return std::isfinite(t) && t >= kMinDate && t < kMaxDate;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A month outside 1 to 12 has 0 days, so no day number from 1 up fits it.
int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The parts are not checked: 30 February 2023 comes out as 2 March.
TDateTime encodeDate(int year, int month, int day)
{
    return static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                               kEpochOffset);
}

TDateTime encodeTime(int hour, int minute, int second, int msec)
{
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / static_cast<double>(kMsecPerDay);
}

// The time counts forward from midnight before day 0 as well: 18:00 on day -2 is -2 + 0.75 =
// -1.25.
TDateTime encodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return encodeDate(year, month, day) + encodeTime(hour, minute, second, msec);
}

// Rounding to a whole millisecond first keeps date and time in step: a value a hair before
// midnight becomes the next day at 0:00 in both. Callers must test for kNoMinute before they
// calculate.
std::int64_t msecNumber(TDateTime t)
{
    if (!isValidDateTime(t))
        return kNoMinute;
    return std::llround(t * static_cast<double>(kMsecPerDay));
}

DateParts decodeDate(TDateTime t)
{
    const std::int64_t ms = msecNumber(t);
    if (ms == kNoMinute)
        return DateParts{};
    return civilFromDays(floorDiv(ms, kMsecPerDay) + kEpochOffset);
}

TimeParts decodeTime(TDateTime t)
{
    const std::int64_t ms = msecNumber(t);
    if (ms == kNoMinute)
        return TimeParts{};
    // Rounding down keeps the rest from 0 to under a day, even for negative values.
    std::int64_t rest = ms - floorDiv(ms, kMsecPerDay) * kMsecPerDay;
    TimeParts parts;
    parts.hour = static_cast<int>(rest / 3'600'000);
    rest %= 3'600'000;
    parts.minute = static_cast<int>(rest / 60'000);
    rest %= 60'000;
    parts.second = static_cast<int>(rest / 1000);
    parts.msec = static_cast<int>(rest % 1000);
    return parts;
}

// An invalid value gives 0.0, which is also the valid date 1899-12-30.
TDateTime dateOf(TDateTime t)
{
    const std::int64_t ms = msecNumber(t);
    if (ms == kNoMinute)
        return 0.0;
    return static_cast<double>(floorDiv(ms, kMsecPerDay));
}

TDateTime timeOf(TDateTime t)
{
    const std::int64_t ms = msecNumber(t);
    if (ms == kNoMinute)
        return 0.0;
    return static_cast<double>(ms - floorDiv(ms, kMsecPerDay) * kMsecPerDay) /
           static_cast<double>(kMsecPerDay);
}

// Sunday is 1 and Saturday 7. The second % 7 keeps negative days in range.
int dayOfWeekNumber(std::int64_t day)
{
    // Day 0, 30 December 1899, was a Saturday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

int dayOfWeek(TDateTime t)
{
    return dayOfWeekNumber(static_cast<std::int64_t>(dateOf(t)));
}

TDateTime fromMsecNumber(std::int64_t msec)
{
    const std::int64_t day = floorDiv(msec, kMsecPerDay);
    return static_cast<double>(day) +
           static_cast<double>(msec - day * kMsecPerDay) / static_cast<double>(kMsecPerDay);
}

// From the last valid day this gives kMaxDate, which isValidDateTime refuses.
TDateTime NextDay(TDateTime d)
{
    return dateOf(d) + 1.0;
}

// Seconds are dropped, not rounded: 8:30:59 still belongs to minute 8:30.
std::int64_t minuteNumber(TDateTime t)
{
    const std::int64_t ms = msecNumber(t);
    if (ms == kNoMinute)
        return kNoMinute;
    return floorDiv(ms, 60'000);
}

// Minute 2160 gives day 1 and 720 / 1440, so 1.5. kNoMinute is not recognised here.
TDateTime fromMinuteNumber(std::int64_t minute)
{
    const std::int64_t day = floorDiv(minute, 1440);
    const std::int64_t inDay = minute - day * 1440;
    return static_cast<double>(day) + static_cast<double>(inDay) / 1440.0;
}
