// The list line of an alarm: its fixed columns for every kind, the date separator, odd codes.
#include "alarms/AlarmListLine.h"
#include "AlarmRecords.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace alarmtest;

namespace {

// The record is taken by value, so the caller's one keeps its text.
TAlarmRec withText(TAlarmRec rec, std::string_view text)
{
    rec.Text.assign(text);
    return rec;
}

struct LineCase
{
    const char *name;
    TAlarmRec rec;
    std::string line;
};

class AlarmListLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(AlarmListLineTest, Columns)
{
    const LineCase &c = GetParam();
    const std::string line = AlarmListLine(c.rec);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.substr(8, 3), "   ");
    // The text starts at column 34: 8 for the time, 3 blanks and a summary of 23. It is not
    // padded, so its own length makes up the rest of the line.
    EXPECT_EQ(line.size(), 34 + c.rec.Text.bytes().size());
    EXPECT_EQ(line[33], ' ');
}

// Covers noon and midnight, both shown as 12:00, an empty and a full 100-byte text, and codes
// without a word. The last still get their padding, so the text keeps its column.
const LineCase kLines[] = {
    {"Once", once(encodeDate(1996, 3, 5), at(7, 30)), "07:30 AM   once on 03/05/96       notepad.exe"},
    {"RecursLastFriday", recurs(kWhichLast, kFriday, at(9, 0)),
     "09:00 AM   on last Friday         notepad.exe"},
    {"RecursEveryWednesday", recurs(kWhichEvery, kWednesday, at(7, 0)),
     "07:00 AM   on every Wednesday     notepad.exe"},
    {"EveryFifteenMinutesWeekdays", every(15, kMinutes, kEveryWeekdays, at(8, 0)),
     "08:00 AM   every 15 min on Wday   notepad.exe"},
    {"EveryTwentyThreeHoursEveryday", every(23, kHours, kEveryEveryday, at(8, 0)),
     "08:00 AM   every 23 hours on Evry notepad.exe"},
    {"DailyNoon", daily(at(12, 0)), "12:00 PM   Daily                  notepad.exe"},
    {"DailyMidnight", daily(at(0, 0)), "12:00 AM   Daily                  notepad.exe"},
    {"EmptyText", withText(daily(at(18, 45)), ""), "06:45 PM   Daily                  "},
    {"LongestText", withText(daily(at(7, 0)), std::string(100, 'x')),
     "07:00 AM   Daily                  " + std::string(100, 'x')},
    {"UnknownCodesShowNoWord", recurs(0, 12, at(7, 0)), "07:00 AM   on                     notepad.exe"},
    {"UnknownUnitShowsHours", every(5, 7, 99, at(7, 0)), "07:00 AM   every 5 hours on       notepad.exe"},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Kinds, AlarmListLineTest, ::testing::ValuesIn(kLines),
                         [](const auto &tp) { return std::string(tp.param.name); });

TEST(AlarmListLine, OnceColumnsAndTheDateSeparator)
{
    const TAlarmRec rec = once(encodeDate(1996, 3, 5), at(7, 30));
    const std::string line = AlarmListLine(rec);
    EXPECT_EQ(line.substr(0, 8), "07:30 AM");
    EXPECT_EQ(line.substr(11, 16), "once on 03/05/96");
    // The summary ends at column 27, and 7 blanks fill it up to the text at 34.
    EXPECT_EQ(line.substr(27, 7), std::string(7, ' '));
    EXPECT_EQ(line.substr(34), "notepad.exe");
    EXPECT_EQ(AlarmListLine(rec, '.').substr(11, 16), "once on 03.05.96");
}

TEST(AlarmListLine, HugeCountIsCutAtTheSummaryEnd)
{
    // The summary is cut to its 23 columns, ending in the W, so the text still starts at 34 but
    // without a blank before it.
    EXPECT_EQ(AlarmListLine(every(-32768, kHours, kEveryWeekends, at(7, 0))),
              "07:00 AM   every -32768 hours on Wnotepad.exe");
}

TEST(AlarmListLine, UnknownKindShowsTimeAndText)
{
    TAlarmRec rec = alarm(static_cast<AlarmKind>(7), at(7, 0));
    // An unknown kind gets no summary and no padding for one: the text follows at column 11.
    EXPECT_EQ(AlarmListLine(rec), "07:00 AM   notepad.exe");
}

TEST(AlarmListLine, TextBytesAreShownAsStored)
{
    TAlarmRec rec = daily(at(7, 0));
    rec.Text.length = 3;
    std::memcpy(rec.Text.text, "\xff\xfe!", 3);
    EXPECT_EQ(AlarmListLine(rec).substr(34), "\xff\xfe!");
    rec.Text.length = 250; // beyond the field: the whole field
    // The stored length claims 250, but the field holds 100 bytes, so the line is 34 + 100.
    EXPECT_EQ(AlarmListLine(rec).size(), 134u);
}

} // namespace
