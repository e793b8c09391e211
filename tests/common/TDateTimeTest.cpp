// Calendar arithmetic: the epoch, weekdays, month and year ends, whole-minute comparisons.
#include "common/TDateTime.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks the day-count form of a date, where whole days run from zero at the epoch and the
// fraction is the time of day, by encoding, stepping and decoding it against fixed calendar facts.
TEST(TDateTime, EpochAndKnownDates)
{
    EXPECT_EQ(encodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(encodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(encodeDate(1996, 3, 1), 35125.0);
    // The fraction .75 is 18:00, which must not affect the date.
    const DateParts d = decodeDate(35125.75);
    EXPECT_EQ(d.year, 1996);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 1);
}

TEST(TDateTime, WeekdaysCountFromSunday)
{
    EXPECT_EQ(dayOfWeek(encodeDate(1996, 3, 1)), 6);   // a Friday
    EXPECT_EQ(dayOfWeek(encodeDate(1996, 3, 3)), 1);   // a Sunday
    EXPECT_EQ(dayOfWeek(encodeDate(1899, 12, 30)), 7); // a Saturday
    // Six days before the epoch, so the day number is negative (-6).
    EXPECT_EQ(dayOfWeek(encodeDate(1899, 12, 24)), 1); // before the epoch too
}

TEST(TDateTime, NextDayCrossesMonthAndYearEnds)
{
    struct Case
    {
        int y, m, d, ny, nm, nd;
    };
    // 1996 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
    const Case cases[] = {
        {1996, 12, 31, 1997, 1, 1}, {1996, 2, 28, 1996, 2, 29}, {1997, 2, 28, 1997, 3, 1},
        {2000, 2, 28, 2000, 2, 29}, {1900, 2, 28, 1900, 3, 1},  {1996, 3, 31, 1996, 4, 1},
    };
    for (const Case &c : cases) {
        // Starting at the last second of the day shows that the time of day does not carry the
        // result a day too far.
        const DateParts n = decodeDate(NextDay(encodeDateTime(c.y, c.m, c.d, 23, 59, 59)));
        EXPECT_EQ(n.year, c.ny);
        EXPECT_EQ(n.month, c.nm);
        EXPECT_EQ(n.day, c.nd);
    }
}

TEST(TDateTime, TimesDecodeInWholeMilliseconds)
{
    // 7/24 of a day has no exact binary value, so cutting instead of rounding could read 6:59:59.
    const TimeParts t = decodeTime(encodeDate(1996, 3, 1) + encodeTime(7, 0) - 1e-12);
    EXPECT_EQ(t.hour, 7);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);
    const TimeParts u = decodeTime(encodeTime(23, 59, 59, 999));
    EXPECT_EQ(u.hour, 23);
    EXPECT_EQ(u.msec, 999);
}

TEST(TDateTime, MinuteNumbersCompareWholeMinutes)
{
    const TDateTime minute = encodeDate(1996, 3, 4) + encodeTime(8, 0);
    EXPECT_EQ(minuteNumber(minute), minuteNumber(minute + encodeTime(0, 0, 2, 5)));
    EXPECT_EQ(minuteNumber(minute) + 1, minuteNumber(minute + encodeTime(0, 1)));
    EXPECT_EQ(minuteNumber(fromMinuteNumber(minuteNumber(minute))), minuteNumber(minute));
    // NaN and values too big for an integer have no minute, and get the marker instead.
    EXPECT_EQ(minuteNumber(std::nan("")), kNoMinute);
    EXPECT_EQ(minuteNumber(1e300), kNoMinute);
    EXPECT_EQ(minuteNumber(-1e300), kNoMinute);
}
