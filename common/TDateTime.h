// Dates and times as the files keep them: days since 30 December 1899, the fraction the time of day.
#pragma once

#include <cstdint>
#include <limits>

using TDateTime = double;

struct DateParts
{
    int year = 1899;
    int month = 12;
    int day = 30;
};

struct TimeParts
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
};

inline constexpr std::int64_t kMsecPerDay = 86'400'000;

// Division that rounds towards minus infinity (days and minutes before the epoch).
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// A minute number that no real time has: what an unusable stored value (NaN, out of range) compares as.
inline constexpr std::int64_t kNoMinute = std::numeric_limits<std::int64_t>::min();

// Values the calendar can hold: years 1 to 9999, as the file format's own platform allowed.
bool isValidDateTime(TDateTime t);

TDateTime encodeDate(int year, int month, int day);
TDateTime encodeTime(int hour, int minute, int second = 0, int msec = 0);
TDateTime encodeDateTime(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0);

// The date part (whole days) and time of day, worked out in whole milliseconds so that a stored
// 7:00 that reads back as 6:59:59.9999999 is 7:00.
DateParts decodeDate(TDateTime t);
TimeParts decodeTime(TDateTime t);
TDateTime dateOf(TDateTime t);
TDateTime timeOf(TDateTime t);

// 1 = Sunday ... 7 = Saturday.
int dayOfWeek(TDateTime t);
// The same for a whole day number (days since 30 December 1899).
int dayOfWeekNumber(std::int64_t day);

// The calendar day after d; any time of day in d is dropped.
TDateTime NextDay(TDateTime d);

// Whole minutes since the epoch. All minute comparisons go through this, never through doubles.
// An invalid value gives kNoMinute.
std::int64_t minuteNumber(TDateTime t);
TDateTime fromMinuteNumber(std::int64_t minute);

// Milliseconds since the epoch (rounded), for ordering times finer than a minute.
std::int64_t msecNumber(TDateTime t);
TDateTime fromMsecNumber(std::int64_t msec);

// Month lengths, for the month-end rules of the alarm schedule.
bool isLeapYear(int year);
int daysInMonth(int year, int month);
