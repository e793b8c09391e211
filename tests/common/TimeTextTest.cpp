// The fixed time texts: 12-hour dial, AM/PM markers, the date separator.
#include "common/TimeText.h"

#include <gtest/gtest.h>

// Formats encoded times and dates and compares the whole text, so padding, markers and separators
// all count.
TEST(TimeText, ClockTexts)
{
    struct Case
    {
        int h, m, s;
        std::string_view format;
        const char *text;
    };
    // Hours 0 and 12 both show as 12, and 19 becomes 7 PM; "hh" pads 7 to 07.
    const Case cases[] = {
        {0, 0, 0, kTimeFormat, "12:00 AM"},          {0, 5, 0, kTimeFormat, "12:05 AM"},
        {12, 0, 0, kTimeFormat, "12:00 PM"},         {19, 5, 0, kTimeFormat, "7:05 PM"},
        {9, 7, 3, kTimeFormatSeconds, "9:07:03 AM"}, {11, 59, 30, kTimeFormatSeconds, "11:59:30 AM"},
        {7, 30, 0, "hh:mm AM/PM", "07:30 AM"},       {23, 59, 0, "hh:mm AM/PM", "11:59 PM"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatDateTime(c.format, encodeTime(c.h, c.m, c.s)), c.text) << c.text;
}

TEST(TimeText, DatesUseTheGivenSeparator)
{
    const TDateTime t = encodeDateTime(1996, 3, 5, 21, 4);
    EXPECT_EQ(FormatDateTime(kShortDateFormat, t), "03/05/96");
    // The separator passed in replaces both slashes of the default text.
    EXPECT_EQ(FormatDateTime(kShortDateFormat, t, '.'), "03.05.96");
    // Here the month has no leading zero, but the day keeps its own.
    EXPECT_EQ(FormatDateTime(kDateTimeFormat, t), "3/05/96 9:04 PM");
    EXPECT_EQ(FormatDateTime(kShortDateFormat, encodeDate(2005, 1, 9)), "01/09/05");
}
