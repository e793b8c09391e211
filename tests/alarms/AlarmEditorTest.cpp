// The alarm editor's rules without widgets: the 12-hour fields, the calendar fields, the enabled
// states, and saving, editing and deleting alarms in the table.
#include "alarms/AlarmEditor.h"
#include "alarms/AlarmTable.h"
#include "tests/alarms/AlarmRecords.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempFolder.h"

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

using namespace alarmtest;
using F = EditorField;
using Step = AlarmEditor::Step;
using Answer = AlarmEditorHost::Answer;

namespace {

// Records what the rules ask of the window; questions are answered from a queue, files from a slot.
struct FakeEditorHost : AlarmEditorHost
{
    void ask(const std::string &text, Buttons, std::function<void(Answer)> then) override
    {
        questions.push_back(text);
        if (answers.empty()) {
            pendingAnswer = std::move(then);
            return;
        }
        const Answer a = answers.front();
        answers.pop_front();
        then(a);
    }
    void warn(const std::string &text) override { warnings.push_back(text); }
    void showError(const std::string &text) override { errors.push_back(text); }
    void chooseFile(FileKind kind, std::function<void(std::optional<std::string>)> then) override
    {
        fileKinds.push_back(kind);
        then(chosenFile);
    }
    void setFocus(EditorField f) override
    {
        focus.push_back(f);
        if (onFocus)
            onFocus(f);
    }
    void selectAll(EditorField f) override { selected.push_back(f); }
    void closeDialog() override { ++closes; }

    std::deque<Answer> answers;
    std::function<void(Answer)> pendingAnswer;
    std::optional<std::string> chosenFile;
    std::vector<std::string> questions, warnings, errors;
    std::vector<FileKind> fileKinds;
    std::vector<EditorField> focus, selected;
    // What moving the focus does in the window (the field left runs its exit rule).
    std::function<void(EditorField)> onFocus;
    int closes = 0;
};

class AlarmEditorTest : public ::testing::Test
{
protected:
    // Wednesday 13 March 1996, 10:00.
    AlarmEditorTest() : clock(march(13, 10, 0)) { table.LoadAlarmTable(folder.file("Alarm.REc")); }

    AlarmEditor &open()
    {
        editor = std::make_unique<AlarmEditor>(table, clock, host);
        editor->FormActivate();
        return *editor;
    }
    void put(const TAlarmRec &rec) { ASSERT_GT(table.InsertInOrder(rec), 0); }
    // Typing into a field: the focus enters it, the text changes, and the focus may leave it.
    void type(EditorField f, const std::string &text, bool leave = false)
    {
        editor->enter(f);
        editor->typeText(f, text);
        if (leave)
            editor->exit(f);
    }
    std::string time(EditorField hour, EditorField minute, EditorField ampm) const
    {
        return editor->text(hour) + ":" + editor->text(minute) + " " + editor->text(ampm);
    }
    std::string startTime() const { return time(F::STimeHour, F::STimeMin, F::STimeAP); }
    std::string stopTime() const { return time(F::CTimeHour, F::CtimeMin, F::CTimeAP); }
    std::string date() const
    {
        return editor->text(F::AMonth) + "/" + editor->text(F::ADay) + "/" + editor->text(F::AYear);
    }
    void setDate(const std::string &month, const std::string &day, const std::string &year)
    {
        editor->setText(F::AYear, year);
        editor->setText(F::AMonth, month);
        editor->setText(F::ADay, day);
    }

    // Members are destroyed in reverse order. The editor, which works on the table, clock and
    // host, must stay declared after them, and the folder must outlive the table that was given a
    // path in it.
    TempFolder folder;
    FakeClock clock;
    AlarmTable table;
    FakeEditorHost host;
    std::unique_ptr<AlarmEditor> editor;
};

} // namespace

TEST_F(AlarmEditorTest, FirstActivationWithoutAlarmsShowsTheDefaultsOfANewAlarm)
{
    AlarmEditor &e = open();
    // Table slots count from 1, so -1 can stand for an alarm that is in the editor but has no slot
    // yet.
    EXPECT_EQ(e.CurrentSlot, -1);
    EXPECT_FALSE(e.AlarmChanged);
    EXPECT_EQ(startTime(), "12:00 PM");
    EXPECT_EQ(stopTime(), "12:00 PM");
    EXPECT_EQ(date(), "03/13/96");
    EXPECT_EQ(e.shown().ADayName, "Wednesday");
    EXPECT_EQ(e.shown().kind, Once);
    EXPECT_TRUE(e.shown().Active);
    EXPECT_FALSE(e.shown().CTimeActive);
    EXPECT_EQ(e.shown().RecursDay, 3);     // Wednesday
    EXPECT_EQ(e.shown().EveryInterval, 1); // hours
    EXPECT_EQ(e.shown().everyMinMax, 23);
    EXPECT_TRUE(e.shown().isEnabled(AlarmEditor::Group::Date));
    EXPECT_FALSE(e.shown().isEnabled(AlarmEditor::Group::Recurs));
    EXPECT_FALSE(e.shown().isEnabled(AlarmEditor::Group::Stop));
    EXPECT_TRUE(e.shown().lines.empty());
    EXPECT_EQ(host.focus.back(), F::AlarmText);
    EXPECT_TRUE(host.warnings.empty());
}

TEST_F(AlarmEditorTest, FirstActivationShowsSlotOne)
{
    // Put in late first and early second: the table orders by time of day, so 7:30 AM becomes slot
    // 1 although its alarm is dated and the other one is daily.
    put(withStop(alarm(Daily, at(19, 5), "feed the cat"), at(19, 35)));
    put(once(encodeDate(1996, 4, 2), at(7, 30)));
    AlarmEditor &e = open();
    ASSERT_EQ(e.shown().lines.size(), 2u);
    EXPECT_EQ(e.CurrentSlot, 1);
    EXPECT_EQ(e.shown().selectedLine, 0);
    EXPECT_FALSE(e.AlarmChanged);
    EXPECT_EQ(e.text(F::AlarmText), "notepad.exe");
    EXPECT_EQ(startTime(), "07:30 AM");
    EXPECT_EQ(date(), "04/2/96"); // the day is padded once the field is left
    EXPECT_EQ(e.shown().ADayName, "Tuesday");
    EXPECT_EQ(e.shown().AlarmWav, "NONE");
    EXPECT_EQ(e.shown().lines[1].substr(0, 17), "07:05 PM   Daily ");
}

// The start and stop fields make a 12-hour clock; the arrows act on the field that has the focus.
struct TimeCase
{
    const char *hour, *minute, *ampm;
    EditorField field;
    Step step;
    const char *expected;
};

TEST_F(AlarmEditorTest, TimeFieldsWrapAndCarryLikeATwelveHourClock)
{
    // AM and PM swap between 11 and 12, not between 12 and 1. So 11:59 AM plus a minute is 12:00
    // PM, while 12:30 PM plus an hour stays in the afternoon as 01:30 PM.
    const TimeCase cases[] = {
        {"11", "59", "AM", F::STimeMin, Step::Up, "12:00 PM"},
        {"12", "00", "AM", F::STimeMin, Step::Down, "11:59 PM"},
        {"11", "00", "PM", F::STimeHour, Step::Up, "12:00 AM"},
        {"01", "00", "PM", F::STimeHour, Step::Down, "12:00 PM"},
        {"12", "30", "PM", F::STimeHour, Step::Up, "01:30 PM"},
        {"09", "05", "AM", F::STimeMin, Step::Up, "09:06 AM"},
        {"09", "05", "AM", F::STimeAP, Step::Up, "09:05 PM"},
        {"09", "05", "pm", F::STimeAP, Step::Down, "09:05 AM"},
        // The stop fields follow the same rules.
        {"11", "59", "PM", F::CtimeMin, Step::Up, "12:00 AM"},
        {"12", "00", "PM", F::CtimeMin, Step::Down, "11:59 AM"},
    };
    open();
    for (const TimeCase &c : cases) {
        const bool stop = c.field == F::CTimeHour || c.field == F::CtimeMin || c.field == F::CTimeAP;
        editor->setText(stop ? F::CTimeHour : F::STimeHour, c.hour);
        editor->setText(stop ? F::CtimeMin : F::STimeMin, c.minute);
        // Written after the hour and minute, so that whatever those two changes did to the AM/PM
        // field is replaced by the value the case asks for.
        editor->setText(stop ? F::CTimeAP : F::STimeAP, c.ampm);
        editor->enter(c.field);
        // Cleared after enter, so the list compared below holds just what the arrow key selected.
        host.selected.clear();
        EXPECT_TRUE(editor->arrowKey(c.field, c.step));
        // Compared before the field is left, so the two digits in 01:30 or 09:06 come from the
        // arrow step and not from the padding on exit.
        EXPECT_EQ(stop ? stopTime() : startTime(), c.expected) << c.hour << ":" << c.minute << " " << c.ampm;
        // One selection, of the stepped field, even where the step carried into the hour and the
        // AM/PM field as well.
        EXPECT_EQ(host.selected, std::vector<EditorField>{c.field});
        editor->exit(c.field);
    }
}

// Keystroke by keystroke, as the field gets them: the value is repaired when the field is left (or the
// alarm saved), so the "0" of "07" is not taken for a whole hour.
TEST_F(AlarmEditorTest, TypedHoursAndMinutesAreRepairedWhenTheFieldIsLeft)
{
    open();
    const auto keys = [&](EditorField f, const std::string &text) {
        editor->enter(f);
        for (std::size_t n = 1; n <= text.size(); ++n)
            editor->typeText(f, text.substr(0, n));
    };
    struct Case
    {
        const char *typed, *ampm;
        std::string whileTyping, left;
    };
    // 13 to 23 are hours of the 24-hour clock; 0 and 24 are midnight; 25 is no hour and is said.
    const Case cases[] = {
        {"07", "AM", "07", "07:00 AM"}, {"7", "PM", "7", "07:00 PM"},   {"12", "PM", "12", "12:00 PM"},
        {"13", "AM", "13", "01:00 PM"}, {"23", "AM", "23", "11:00 PM"}, {"0", "PM", "0", "12:00 AM"},
        {"24", "PM", "24", "12:00 AM"}, {"25", "AM", "25", "25:00 AM"},
    };
    for (const bool stop : {false, true}) {
        const EditorField hour = stop ? F::CTimeHour : F::STimeHour;
        for (const Case &c : cases) {
            host.errors.clear();
            editor->setText(stop ? F::CtimeMin : F::STimeMin, "00");
            editor->setText(stop ? F::CTimeAP : F::STimeAP, c.ampm);
            keys(hour, c.typed);
            EXPECT_EQ(editor->text(hour), c.whileTyping) << c.typed;
            editor->exit(hour);
            EXPECT_EQ(stop ? stopTime() : startTime(), c.left) << c.typed;
            EXPECT_EQ(host.errors.size(), std::string(c.typed) == "25" ? 1u : 0u) << c.typed;
        }
    }
    // The arrows and spin buttons still go round the dial: from 12 up is 1.
    editor->setText(F::STimeHour, "12");
    editor->enter(F::STimeHour);
    editor->arrowKey(F::STimeHour, Step::Up);
    EXPECT_EQ(editor->text(F::STimeHour), "01");
    editor->exit(F::STimeHour);
    // A minute typed past the hour carries into it once left; the AM/PM field is read when it is left.
    editor->setText(F::STimeAP, "AM");
    editor->setText(F::STimeHour, "11");
    keys(F::STimeMin, "75");
    EXPECT_EQ(startTime(), "11:75 AM");
    editor->exit(F::STimeMin);
    EXPECT_EQ(startTime(), "12:00 PM");
    // Saved while the hour is still being typed: repaired first.
    editor->setText(F::AlarmText, "Late shift");
    editor->setText(F::CTimeHour, "11"); // the last case left 25 there
    keys(F::STimeHour, "22");
    editor->SaveAlarmBtnClick();
    ASSERT_EQ(editor->CurrentSlot, 1);
    EXPECT_EQ(minuteNumber(table[1].StartTime), minuteNumber(encodeTime(22, 0)));
    type(F::STimeAP, "a", true);
    EXPECT_EQ(editor->text(F::STimeAP), "AM");
    type(F::STimeAP, "xyz", true);
    EXPECT_EQ(editor->text(F::STimeAP), "PM");
    type(F::STimeMin, "5", true);
    EXPECT_EQ(editor->text(F::STimeMin), "05");
}

TEST_F(AlarmEditorTest, SpinButtonsActOnThePartLastEntered)
{
    open();
    // No time part has been entered yet, so the hour is stepped: the default 12:00 PM becomes
    // 01:00 PM.
    editor->spinClick(AlarmEditor::SpinButton::STimeCtrl, Step::Up); // at first the hour
    EXPECT_EQ(startTime(), "01:00 PM");
    editor->enter(F::STimeMin);
    editor->exit(F::STimeMin);
    // The focus moves to a field outside the time, yet the button must still remember the minutes
    // as the part to step.
    editor->enter(F::AlarmText);
    editor->spinClick(AlarmEditor::SpinButton::STimeCtrl, Step::Down);
    // One minute back from 01:00 PM borrows from the hour, 01 to 12, and stays PM.
    EXPECT_EQ(startTime(), "12:59 PM");
    EXPECT_EQ(host.focus.back(), F::STimeMin);
    // The stop time remembers its own part. The minutes were entered in the start time, but here
    // the hour is stepped, from 12 PM to 11 AM.
    editor->spinClick(AlarmEditor::SpinButton::CTimeCtrl, Step::Down);
    EXPECT_EQ(stopTime(), "11:00 AM");
    editor->spinClick(AlarmEditor::SpinButton::ADateCtrl, Step::Up); // at first the month
    EXPECT_EQ(date(), "04/13/96");
}

TEST_F(AlarmEditorTest, ConversionErrorsKeepTheTypedTextAndSkipTheRule)
{
    open();
    type(F::STimeHour, "x");
    EXPECT_EQ(editor->text(F::STimeHour), "x");
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "'x' is not a valid integer value");
    // An emptied field is no number either, and the minute's carry needs a number in the hour.
    type(F::STimeMin, "");
    EXPECT_EQ(host.errors.back(), "'' is not a valid integer value");
    type(F::STimeMin, "60", true);
    EXPECT_EQ(editor->text(F::STimeMin), "00");
    EXPECT_EQ(host.errors.back(), "'x' is not a valid integer value");
    type(F::AMonth, "?");
    EXPECT_EQ(editor->text(F::AMonth), "?");
    EXPECT_TRUE(editor->arrowKey(F::AMonth, Step::Up));
    EXPECT_EQ(host.errors.back(), "'?' is not a valid integer value");
    EXPECT_EQ(editor->text(F::AMonth), "?");
}

struct DateCase
{
    const char *month, *day, *year;
    EditorField field;
    Step step;
    const char *expected, *dayName;
};

TEST_F(AlarmEditorTest, DateFieldsWrapAndRepairTheDay)
{
    // Date fields wrap without carrying, unlike the time: December up gives January of the same
    // year. 99 up gives 00, read as 2000 and so a Monday, and 00 down gives 1999, a Saturday.
    const DateCase cases[] = {
        {"12", "05", "96", F::AMonth, Step::Up, "01/05/96", "Friday"},
        {"01", "05", "96", F::AMonth, Step::Down, "12/05/96", "Thursday"},
        {"06", "05", "99", F::AYear, Step::Up, "06/05/00", "Monday"},
        {"06", "05", "00", F::AYear, Step::Down, "06/05/99", "Saturday"},
        // "31" is no April date: down goes to the last day, up wraps to the 1st.
        {"04", "01", "96", F::ADay, Step::Down, "04/30/96", "Tuesday"},
        {"04", "30", "96", F::ADay, Step::Up, "04/01/96", "Monday"},
        {"02", "29", "96", F::AYear, Step::Up, "02/28/97", "Friday"},
    };
    open();
    for (const DateCase &c : cases) {
        setDate(c.month, c.day, c.year);
        editor->enter(c.field);
        EXPECT_TRUE(editor->arrowKey(c.field, c.step));
        // Left before comparing, unlike in the time cases, so the expected dates include what
        // happens on exit.
        editor->exit(c.field);
        EXPECT_EQ(date(), c.expected) << c.month << "/" << c.day << "/" << c.year;
        EXPECT_EQ(editor->shown().ADayName, c.dayName) << c.expected;
    }
}

TEST_F(AlarmEditorTest, MonthAndDayChangesKeepARealDate)
{
    open();
    // 31 March, month changed to February: the 29th in 1996, the 28th in 1995.
    setDate("03", "31", "96");
    type(F::AMonth, "02", true);
    EXPECT_EQ(date(), "02/29/96");
    setDate("03", "31", "95");
    type(F::AMonth, "02", true);
    EXPECT_EQ(date(), "02/28/95");
    // Leaving the day with 31 in a 30-day month gives the 1st; 0 gives the month's last day.
    setDate("04", "15", "96");
    type(F::ADay, "31", true);
    EXPECT_EQ(date(), "04/01/96");
    type(F::ADay, "0", true);
    EXPECT_EQ(date(), "04/30/96");
    type(F::ADay, "45", true);
    EXPECT_EQ(date(), "04/01/96");
    // A month typed as two digits is not padded under the cursor, so 12 can be typed.
    editor->enter(F::AMonth);
    editor->setText(F::AMonth, "1");
    EXPECT_EQ(editor->text(F::AMonth), "1");
    editor->setText(F::AMonth, "12");
    editor->exit(F::AMonth);
    EXPECT_EQ(date(), "12/01/96");
    type(F::AMonth, "13", true);
    EXPECT_EQ(editor->text(F::AMonth), "01");
    type(F::AMonth, "0", true);
    EXPECT_EQ(editor->text(F::AMonth), "12");
    // "0" on the way to "03" is not repaired under the cursor.
    editor->enter(F::AMonth);
    editor->typeText(F::AMonth, "0");
    editor->typeText(F::AMonth, "03");
    editor->exit(F::AMonth);
    EXPECT_EQ(date(), "03/01/96");
}

TEST_F(AlarmEditorTest, DayRepairEndsWhenMonthOrYearIsNoNumber)
{
    open();
    setDate("04", "30", "96");
    // Kept from 30 April 1996 to show that the name is left alone, not blanked, when the fields no
    // longer make a date.
    const std::string name = editor->shown().ADayName;
    type(F::AYear, "");
    editor->setText(F::ADay, "31");
    // Without a year no day makes a real date, so stepping the day up or down until one fits could
    // not end. Both calls must return with the 31 untouched.
    editor->SyncDayName(AlarmEditor::DayRepair::Upward);
    editor->SyncDayName(AlarmEditor::DayRepair::Downward);
    EXPECT_EQ(date(), "04/31/");
    EXPECT_EQ(editor->shown().ADayName, name);
    type(F::AYear, "96");
    type(F::AMonth, "x");
    editor->setText(F::ADay, "31");
    // The same with a good year and a month that is no number.
    editor->SyncDayName(AlarmEditor::DayRepair::Downward);
    EXPECT_EQ(editor->text(F::ADay), "31");
}

TEST_F(AlarmEditorTest, TodayFillsTheDateFields)
{
    // The 31st is chosen because April, set in the fields below, has no such day. Today must put
    // in month and day together without the day being repaired against the old month.
    clock.set(encodeDateTime(1996, 1, 31, 9, 0));
    open();
    setDate("04", "30", "95");
    editor->TodayBtnClick();
    EXPECT_EQ(date(), "01/31/96");
    EXPECT_EQ(editor->shown().ADayName, "Wednesday");
    EXPECT_EQ(host.focus.back(), F::AMonth);
}

// The year a two-digit year stands for, from today's year.
TEST(AlarmEditorCentury, NearestYearEndingInTheDigitsTiesGoingForward)
{
    const struct
    {
        // The year taken lies from 49 years back to 50 ahead of today. In 2000, 50 is as near to
        // 1950 as to 2050 and goes forward, while 51 is 49 years back in 1951 but 51 ahead in
        // 2051.
        int today, typed, year;
    } cases[] = {{1999, 0, 2000},  {2000, 99, 1999}, {2000, 50, 2050}, {2000, 51, 1951},
                 {2025, 75, 2075}, {2025, 76, 1976}, {2025, 25, 2025}, {1996, 96, 1996}};
    for (const auto &c : cases)
        EXPECT_EQ(AlarmEditor::fullYear(c.typed, c.today), c.year) << c.today << " " << c.typed;
}

TEST_F(AlarmEditorTest, ADateTypedWithTwoDigitsIsReadInTheNearestCentury)
{
    // An hour before the year 2000: 00 must mean the coming year, not 1900.
    clock.set(encodeDateTime(1999, 12, 31, 23, 0));
    open();
    setDate("01", "01", "00");
    ASSERT_TRUE(editor->ReadEditor());
    // The unary plus makes a temporary copy of the value, so the macro's reference parameter does
    // not bind to the record's own field.
    EXPECT_EQ(+editor->EditBuffer.OnceDate, encodeDate(2000, 1, 1));
    // A Once alarm set with Today runs today.
    clock.set(encodeDateTime(2025, 5, 6, 8, 0));
    editor->TodayBtnClick();
    editor->setText(F::STimeHour, "09");
    editor->setText(F::STimeAP, "AM");
    editor->SaveAlarmBtnClick();
    ASSERT_EQ(editor->CurrentSlot, 1);
    EXPECT_EQ(minuteNumber(table[1].NextRun), minuteNumber(encodeDateTime(2025, 5, 6, 9, 0)));
    // The label leaves month and hour unpadded but pads the day, unlike the date fields, which
    // would read 05/06/25.
    EXPECT_EQ(editor->shown().NextLbl, "5/06/25 9:00 AM");
}

TEST_F(AlarmEditorTest, WeekdayAndWeekendGoOnlyWithEvery)
{
    open();
    editor->kindClick(Recurs);
    EXPECT_TRUE(editor->shown().isEnabled(AlarmEditor::Group::Recurs));
    EXPECT_FALSE(editor->shown().isEnabled(AlarmEditor::Group::Date));
    editor->RecursWhichChange(2); // "2nd"
    editor->RecursDayChange(AlarmEditor::kRecursWeekday);
    // Weekday has no 2nd or last, so picking it resets the choice to every and greys that list.
    EXPECT_EQ(editor->shown().RecursWhich, AlarmEditor::kWhichEvery);
    EXPECT_FALSE(editor->shown().isEnabled(AlarmEditor::Group::RecursWhich));
    editor->RecursDayChange(1); // Monday
    EXPECT_TRUE(editor->shown().isEnabled(AlarmEditor::Group::RecursWhich));
    // Going back to a single day enables the list again but does not bring back the 2nd chosen
    // before.
    EXPECT_EQ(editor->shown().RecursWhich, AlarmEditor::kWhichEvery);
    editor->RecursDayChange(AlarmEditor::kRecursWeekend);
    EXPECT_FALSE(editor->shown().isEnabled(AlarmEditor::Group::RecursWhich));
    // Another kind greys both lists.
    editor->kindClick(Every);
    EXPECT_FALSE(editor->shown().isEnabled(AlarmEditor::Group::Recurs));
    EXPECT_TRUE(editor->shown().isEnabled(AlarmEditor::Group::Every));
    editor->CTimeActiveClick(true);
    EXPECT_TRUE(editor->shown().isEnabled(AlarmEditor::Group::Stop));
    editor->ActiveClick(false);
    EXPECT_FALSE(editor->shown().isEnabled(AlarmEditor::Group::NextLbl));
}

TEST_F(AlarmEditorTest, HoursLimitTheIntervalCount)
{
    open();
    editor->EveryIntervalChange(AlarmEditor::kMinutes);
    // 45 is within range for minutes and survives leaving the field. The switch to hours then cuts
    // it to 23 without the field being touched.
    type(F::EveryMin, "45", true);
    editor->EveryIntervalChange(AlarmEditor::kHours);
    EXPECT_EQ(editor->text(F::EveryMin), "23");
    EXPECT_EQ(editor->shown().everyMinMax, 23);
    // The count stops at its upper bound; it does not wrap as the time and date fields do.
    editor->everyMinStep(Step::Up);
    EXPECT_EQ(editor->text(F::EveryMin), "23");
    // Leaving the field brings a count to the nearer bound; a text that is no number becomes 1.
    for (const auto &[typed, left] : {std::pair{"0", "1"}, {"30", "23"}, {"-", "1"}, {"7", "7"}}) {
        type(F::EveryMin, typed, true);
        EXPECT_EQ(editor->text(F::EveryMin), left) << typed;
    }
    editor->EveryIntervalChange(AlarmEditor::kMinutes);
    type(F::EveryMin, "58", true);
    // The first step goes from 58 to 59, the second stays at the limit for minutes.
    editor->everyMinStep(Step::Up);
    editor->everyMinStep(Step::Up);
    EXPECT_EQ(editor->text(F::EveryMin), "59");
}

TEST_F(AlarmEditorTest, ACountNotYetCorrectedIsSavedAtTheNearerBound)
{
    open();
    editor->kindClick(Every);
    // Leaving the field is what corrects a count, so this 0 reaches the save uncorrected. The save
    // must limit it itself and write the 1 back to the field.
    type(F::EveryMin, "0"); // the field was not left
    editor->SaveAlarmBtnClick();
    ASSERT_EQ(editor->CurrentSlot, 1);
    EXPECT_EQ(+table[1].EveryCount, 1);
    EXPECT_EQ(editor->text(F::EveryMin), "1");
    type(F::EveryMin, "99");
    // The alarm has slot 1 since the first save, so this one updates it. The unit is still hours,
    // so 99 becomes 23.
    editor->SaveAlarmBtnClick();
    EXPECT_EQ(+table[1].EveryCount, 23);
    // Not a number: nothing is saved.
    type(F::EveryMin, "+");
    // Leaving the field would have turned the text into 1, but a save refuses it and keeps both
    // the stored record and the changed mark.
    editor->SaveAlarmBtnClick();
    EXPECT_EQ(host.errors.back(), "'+' is not a valid integer value");
    EXPECT_EQ(+table[1].EveryCount, 23);
    EXPECT_TRUE(editor->AlarmChanged);
}

TEST_F(AlarmEditorTest, ANewAlarmIsSavedIntoTheTableAndTheList)
{
    open();
    editor->setText(F::AlarmText, "Dentist at 3");
    // A new alarm starts at 12:00 PM, so changing the hour alone to 02 gives 2 PM, stored as
    // 14:30. The stop hour below becomes 15:00 in the same way.
    editor->setText(F::STimeHour, "02");
    editor->setText(F::STimeMin, "30");
    editor->CTimeActiveClick(true);
    editor->setText(F::CTimeHour, "03");
    editor->SaveAlarmBtnClick();
    ASSERT_EQ(editor->CurrentSlot, 1);
    EXPECT_FALSE(editor->AlarmChanged);
    const TAlarmRec &rec = table[1];
    EXPECT_EQ(+rec.Kind, Once);
    EXPECT_EQ(rec.Text.str(), "Dentist at 3");
    // Saved without choosing a wave: NONE in the record and in the label.
    EXPECT_EQ(rec.WaveFile.str(), "NONE");
    EXPECT_EQ(editor->shown().AlarmWav, "NONE");
    EXPECT_EQ(+rec.StartTime, at(14, 30));
    EXPECT_EQ(+rec.StopTime, at(15, 0));
    EXPECT_EQ(+rec.StopOn, 1);
    EXPECT_EQ(+rec.OnceDate, encodeDate(1996, 3, 13));
    // The clock is at 10:00 on that day, so 14:30 is still ahead and the start itself is the next
    // run.
    EXPECT_EQ(+rec.NextRun, encodeDateTime(1996, 3, 13, 14, 30));
    EXPECT_EQ(+rec.StopAt, 0.0);
    EXPECT_EQ(+rec.Instance, 0);
    EXPECT_EQ(+rec.Spare, 0);
    EXPECT_EQ(+rec.Which, 1);
    // The record's codes lie one above the indexes shown in the window: Wednesday is 3 in the list
    // and 4 here, and hours are 1 there and 2 in EveryUnit.
    EXPECT_EQ(+rec.RecursDays, 4);
    EXPECT_EQ(+rec.EveryUnit, 2);
    EXPECT_EQ(+rec.EveryDays, 4);
    EXPECT_EQ(+rec.Active, 1);
    ASSERT_EQ(editor->shown().lines.size(), 1u);
    EXPECT_EQ(editor->shown().lines[0], "02:30 PM   once on 03/13/96       Dentist at 3");
    EXPECT_EQ(editor->shown().selectedLine, 0);
    EXPECT_EQ(editor->shown().NextLbl, "3/13/96 2:30 PM");
    EXPECT_EQ(host.focus.back(), F::AlarmText);
}

TEST_F(AlarmEditorTest, FieldsThatMakeNoTimeOrDateSaveNothing)
{
    open();
    editor->setText(F::AlarmText, "x");
    type(F::STimeMin, "4x");
    editor->SaveAlarmBtnClick();
    // The message quotes the whole time put together from the three fields, not just the minute
    // that spoils it.
    EXPECT_EQ(host.errors.back(), "'12:4x PM' is not a valid time");
    type(F::STimeMin, "40", true);
    // 31 April typed and saved without leaving the day field.
    setDate("04", "15", "96");
    // Leaving the field would wrap 31 to the 1st. Staying in it lets the impossible date reach the
    // save, which must refuse it.
    type(F::ADay, "31");
    editor->SaveAlarmBtnClick();
    EXPECT_EQ(host.errors.back(), "'04/31/96' is not a valid date");
    EXPECT_EQ(table.usedCount(), 0);
    EXPECT_EQ(editor->CurrentSlot, -1);
    // A refused save leaves the alarm marked as changed, so a later New or close still asks about
    // it.
    EXPECT_TRUE(editor->AlarmChanged);
}

TEST_F(AlarmEditorTest, ASaveWhileAWrongFieldIsTypedInSaysWhyOnce)
{
    // The field still has the focus: its repair at the save tells what is wrong, and the save stops
    // there rather than saying it again as a time or a date that is not valid.
    struct Case
    {
        EditorField field;
        const char *typed, *said;
    };
    const Case cases[] = {
        {F::STimeHour, "25", "'25' is not an hour: type 1 to 12 with AM or PM, or 0 to 23."},
        {F::CTimeHour, "99", "'99' is not an hour: type 1 to 12 with AM or PM, or 0 to 23."},
        {F::AMonth, "x", "'x' is not a valid integer value"},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        editor->ClearEditor();
        editor->setText(F::AlarmText, "x");
        type(c.field, c.typed);
        host.errors.clear();
        editor->SaveAlarmBtnClick();
        EXPECT_EQ(host.errors, std::vector<std::string>{c.said});
        EXPECT_EQ(table.usedCount(), 0);
        editor->exit(c.field);
    }
}

TEST_F(AlarmEditorTest, AnEditedAlarmMovesToItsOrderedPlaceAndStaysSelected)
{
    for (int hour : {8, 9, 10, 11, 12})
        put(alarm(Daily, at(hour, 0), "alarm " + std::to_string(hour)));
    open();
    editor->AlarmListBoxClick(2); // slot 3, 10:00 AM
    EXPECT_EQ(editor->text(F::AlarmText), "alarm 10");
    editor->setText(F::STimeHour, "07");
    editor->setText(F::STimeMin, "45");
    editor->SaveAlarmBtnClick();
    // 07:45 sorts before 8:00, so the alarm goes from slot 3 to slot 1. The 8:00 and 9:00 alarms
    // move down one slot each, and 11:00 stays in slot 4.
    EXPECT_EQ(editor->CurrentSlot, 1);
    EXPECT_EQ(editor->shown().selectedLine, 0);
    EXPECT_EQ(table.usedCount(), 5);
    EXPECT_EQ(table[1].Text.str(), "alarm 10");
    EXPECT_EQ(table[4].Text.str(), "alarm 11");
    ASSERT_EQ(editor->shown().lines.size(), 5u);
    EXPECT_EQ(editor->shown().lines[0].substr(0, 8), "07:45 AM");
    EXPECT_EQ(editor->shown().lines[2].substr(0, 8), "09:00 AM");
    // It is already 10:00 on the 13th, past 7:45, so the daily alarm next runs on the 14th.
    EXPECT_EQ(editor->shown().NextLbl, "3/14/96 7:45 AM");
}

TEST_F(AlarmEditorTest, DeletingTheLastOfFourShowsTheNewLastAndTheOnlyOneClears)
{
    for (int hour : {8, 9, 10, 11})
        put(alarm(Daily, at(hour, 0), "alarm " + std::to_string(hour)));
    open();
    editor->AlarmListBoxClick(3);
    host.answers = {Answer::Yes};
    editor->Button4Click();
    EXPECT_EQ(host.questions.back(), "Are you sure you want to delete this alarm?");
    EXPECT_EQ(editor->CurrentSlot, 3);
    EXPECT_EQ(editor->shown().selectedLine, 2);
    EXPECT_EQ(editor->text(F::AlarmText), "alarm 10");
    EXPECT_EQ(table.usedCount(), 3);
    EXPECT_EQ(+table[4].Kind, Free);
    EXPECT_FALSE(editor->AlarmChanged);
    // No keeps it.
    host.answers = {Answer::No};
    editor->Button4Click();
    EXPECT_EQ(table.usedCount(), 3);
    EXPECT_EQ(host.focus.back(), F::AlarmText);

    // The slots close up after a removal, so removing slot 1 twice takes out the first two alarms
    // and leaves alarm 10. The table is changed behind the editor's back, hence the new editor.
    table.RemoveSlot(1);
    table.RemoveSlot(1);
    AlarmEditor &e = open();
    ASSERT_EQ(e.shown().lines.size(), 1u);
    host.answers = {Answer::Yes};
    e.Button4Click();
    EXPECT_EQ(table.usedCount(), 0);
    EXPECT_TRUE(e.shown().lines.empty());
    EXPECT_EQ(e.CurrentSlot, -1);
    EXPECT_EQ(e.text(F::AlarmText), "");
    EXPECT_EQ(startTime(), "12:00 PM");
    EXPECT_EQ(e.shown().kind, Once);
    EXPECT_EQ(e.shown().selectedLine, -1);
    // A new alarm not yet saved is not deleted, and nothing is asked.
    const std::size_t asked = host.questions.size();
    e.Button4Click();
    EXPECT_EQ(host.questions.size(), asked);
}

TEST_F(AlarmEditorTest, ClickingAnotherLineDropsUnsavedChanges)
{
    put(alarm(Daily, at(8, 0), "first"));
    put(alarm(Daily, at(9, 0), "second"));
    open();
    editor->setText(F::AlarmText, "first, changed");
    EXPECT_TRUE(editor->AlarmChanged);
    // Picking another line discards the edit without a question, unlike the New button, which asks
    // first.
    editor->AlarmListBoxClick(1);
    EXPECT_FALSE(editor->AlarmChanged);
    EXPECT_EQ(editor->CurrentSlot, 2);
    EXPECT_EQ(table[1].Text.str(), "first");
    EXPECT_TRUE(host.questions.empty());
    // A click that leaves no line selected changes nothing.
    editor->AlarmListBoxClick(-1);
    EXPECT_EQ(editor->CurrentSlot, 2);
}

TEST_F(AlarmEditorTest, NewAsksAboutUnsavedChanges)
{
    put(alarm(Daily, at(8, 0), "first"));
    open();
    editor->setText(F::AlarmText, "first, changed");
    // Cancel must leave text, slot and changed mark as they were; the focus goes back to the text.
    host.answers = {Answer::Cancel};
    editor->Button5Click();
    EXPECT_EQ(host.questions.back(), "Alarm has changed.  Save Changes?");
    EXPECT_EQ(editor->text(F::AlarmText), "first, changed");
    EXPECT_EQ(editor->CurrentSlot, 1);
    EXPECT_TRUE(editor->AlarmChanged);
    EXPECT_EQ(host.focus.back(), F::AlarmText);
    // Yes saves the edit into slot 1 first, then clears the editor for a new alarm.
    host.answers = {Answer::Yes};
    editor->Button5Click();
    EXPECT_EQ(table[1].Text.str(), "first, changed");
    EXPECT_EQ(editor->CurrentSlot, -1);
    EXPECT_EQ(editor->text(F::AlarmText), "");
    EXPECT_FALSE(editor->AlarmChanged);
    // A Yes whose save fails goes no further: the typed alarm stays.
    editor->setText(F::AlarmText, "third");
    type(F::STimeMin, "x");
    host.answers = {Answer::Yes};
    // The minute x makes the save fail. Clearing the editor anyway would lose the typed alarm, so
    // New has to stop here.
    editor->Button5Click();
    EXPECT_EQ(editor->text(F::AlarmText), "third");
    EXPECT_TRUE(editor->AlarmChanged);
    EXPECT_EQ(table.usedCount(), 1);
}

TEST_F(AlarmEditorTest, AFullTableKeepsTheNewAlarmInTheEditor)
{
    // Fills the 50 slots at quarter-hour steps with distinct times: alarm 0 is at 0:00 and alarm
    // 49 at 12:15.
    for (int i = 0; i < AlarmTable::kSlots; ++i)
        put(alarm(Daily, at(i / 4, i % 4 * 15), "alarm"));
    open();
    ASSERT_EQ(editor->shown().lines.size(), 50u);
    editor->Button5Click();
    editor->setText(F::AlarmText, "one too many");
    editor->SaveAlarmBtnClick();
    EXPECT_EQ(host.warnings.back(), AlarmEditor::kListFullMessage);
    EXPECT_EQ(editor->CurrentSlot, -1);
    EXPECT_TRUE(editor->AlarmChanged);
    EXPECT_EQ(editor->shown().lines.size(), 50u);
    EXPECT_EQ(table.usedCount(), 50);
    // Yes to the New question and to the close question: the same, the alarm stays and so does the dialog.
    host.answers = {Answer::Yes};
    editor->Button5Click();
    EXPECT_EQ(editor->text(F::AlarmText), "one too many");
    host.answers = {Answer::Yes};
    EXPECT_FALSE(editor->FormCloseQuery());
    EXPECT_EQ(host.closes, 0);
    // One warning from the save button, one from New and one from closing: each attempt to save
    // into the full table reports it again.
    EXPECT_EQ(host.warnings.size(), 3u);
    // An edited alarm of a full table is saved in place.
    editor->AlarmListBoxClick(49);
    editor->setText(F::AlarmText, "changed");
    editor->SaveAlarmBtnClick();
    EXPECT_EQ(table.usedCount(), 50);
    EXPECT_EQ(table[editor->CurrentSlot].Text.str(), "changed");
}

TEST_F(AlarmEditorTest, CloseQuestion)
{
    put(alarm(Daily, at(8, 0), "first"));
    open();
    // With nothing changed the query allows the close itself, and no question is asked.
    EXPECT_TRUE(editor->FormCloseQuery());
    editor->setText(F::AlarmText, "changed");
    host.answers = {Answer::Cancel};
    EXPECT_FALSE(editor->FormCloseQuery());
    EXPECT_EQ(host.closes, 0);
    host.answers = {Answer::No};
    // The answer may arrive after the query has returned, so the query refuses and the close is
    // asked for through closeDialog once the answer is in. That is why closes goes up while the
    // result is false.
    EXPECT_FALSE(editor->FormCloseQuery());
    EXPECT_EQ(host.closes, 1);
    EXPECT_FALSE(editor->AlarmChanged);
    EXPECT_EQ(table[1].Text.str(), "first");
    editor->setText(F::AlarmText, "changed twice");
    host.answers = {Answer::Yes};
    EXPECT_FALSE(editor->FormCloseQuery());
    EXPECT_EQ(host.closes, 2);
    EXPECT_EQ(table[1].Text.str(), "changed twice");
    // While a question waits for its answer the dialog does not close.
    editor->setText(F::AlarmText, "again");
    // The queued answers are used up, so the host parks this question.
    EXPECT_FALSE(editor->FormCloseQuery());
    ASSERT_TRUE(host.pendingAnswer);
    EXPECT_FALSE(editor->FormCloseQuery());
    // The late answer discards the edit and asks for the close; with no change left, the next
    // query returns true.
    host.pendingAnswer(Answer::No);
    EXPECT_EQ(host.closes, 3);
    EXPECT_TRUE(editor->FormCloseQuery());
}

TEST_F(AlarmEditorTest, BytesThatAreNotUtf8AreKeptUnlessTheFieldIsEdited)
{
    TAlarmRec rec = daily(at(8, 0));
    // A lone E9 byte is not valid UTF-8. Text like this must survive being loaded, shown and saved
    // as long as its own field is not edited.
    rec.Text.assign("Caf\xE9 au lait");
    rec.WaveFile.assign("/home/u/sons/r\xE9veil.wav");
    put(rec);
    open();
    EXPECT_EQ(editor->shown().AlarmWav, "r\xE9veil.wav");
    // Another field edited and saved: both texts keep their bytes.
    editor->setText(F::STimeMin, "15");
    editor->SaveAlarmBtnClick();
    EXPECT_EQ(table[1].Text.str(), "Caf\xE9 au lait");
    EXPECT_EQ(table[1].WaveFile.str(), "/home/u/sons/r\xE9veil.wav");
    EXPECT_EQ(+table[1].StartTime, at(8, 15));
    // The text edited as shown: the edit is what is saved.
    editor->setText(F::AlarmText, "Caf\xEF\xBF\xBD au lait!");
    editor->SaveAlarmBtnClick();
    EXPECT_EQ(table[1].Text.str(), "Caf\xEF\xBF\xBD au lait!");
}

TEST_F(AlarmEditorTest, ChosenPathsThatDoNotFitAreRefused)
{
    open();
    // 1 + 95 + 4 bytes make 100, the longest path that fits; the next one has one more w.
    const std::string fits = "/" + std::string(95, 'w') + ".wav"; // 100 bytes
    const std::string tooLong = "/" + std::string(96, 'w') + ".wav";
    host.chosenFile = fits;
    editor->SpeedButton1Click();
    EXPECT_EQ(editor->shown().AlarmWav, fits.substr(1));
    EXPECT_EQ(editor->EditBuffer.WaveFile.str(), fits);
    // Reset by hand, so the check below can show that a refused path does not mark the alarm as
    // changed.
    editor->AlarmChanged = false;
    host.chosenFile = tooLong;
    editor->SpeedButton1Click();
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_NE(host.warnings[0].find("101 bytes"), std::string::npos);
    EXPECT_EQ(editor->EditBuffer.WaveFile.str(), fits);
    EXPECT_EQ(editor->shown().AlarmWav, fits.substr(1));
    EXPECT_FALSE(editor->AlarmChanged);
    // The same for a program chosen for the alarm text; the focus goes to the text either way.
    host.chosenFile = "/usr/bin/xclock";
    editor->Button1Click();
    EXPECT_EQ(editor->text(F::AlarmText), "/usr/bin/xclock");
    host.chosenFile = tooLong;
    editor->Button1Click();
    EXPECT_EQ(editor->text(F::AlarmText), "/usr/bin/xclock");
    EXPECT_EQ(host.warnings.size(), 2u);
    host.chosenFile.reset();
    editor->Button1Click();
    EXPECT_EQ(host.focus.back(), F::AlarmText);
    // The chooser was opened for the refused paths and the empty choice too: two waves, then three
    // programs.
    EXPECT_EQ(host.fileKinds,
              (std::vector{AlarmEditorHost::FileKind::Wave, AlarmEditorHost::FileKind::Wave,
                           AlarmEditorHost::FileKind::Program, AlarmEditorHost::FileKind::Program,
                           AlarmEditorHost::FileKind::Program}));
}

TEST_F(AlarmEditorTest, TypedTextIsLimitedByItsBytes)
{
    open();
    EXPECT_TRUE(editor->acceptsText(std::string(100, 'a')));
    EXPECT_FALSE(editor->acceptsText(std::string(101, 'a')));
    std::string accents;
    // Each é takes two bytes, so 50 of them fill the 100 bytes. One more is refused at 102 bytes,
    // though that is just 51 characters.
    for (int i = 0; i < 50; ++i)
        accents += "\xC3\xA9";
    EXPECT_TRUE(editor->acceptsText(accents));
    EXPECT_FALSE(editor->acceptsText(accents + "\xC3\xA9"));
}

TEST_F(AlarmEditorTest, AnUnreadAlarmFileIsReportedWhenTheEditorOpens)
{
    // The load failed (a folder stands where the file should be): its own error says why.
    AlarmTable failed;
    std::filesystem::create_directory(folder.file("dir"));
    EXPECT_THROW(failed.LoadAlarmTable(folder.file("dir")), std::exception);
    ASSERT_EQ(failed.loadState(), AlarmTable::LoadState::Failed);
    // Built on the local table instead of the fixture's, but with the fixture's host. The last
    // argument gives the file path, the load error and the start-up error.
    AlarmEditor e(failed, clock, host, {folder.file("dir"), failed.loadError(), ""});
    e.FormActivate();
    ASSERT_EQ(host.warnings.size(), 1u);
    // rfind with position 0 can match at the start only, so a result of 0 means the warning begins
    // with this text.
    EXPECT_EQ(host.warnings[0].rfind(failed.loadError() + ". Alarms saved now work while the clock runs", 0),
              0u);
    // Later activations change nothing.
    e.FormActivate();
    EXPECT_EQ(host.warnings.size(), 1u);
    // Not read at all: the start-up error before it says why.
    AlarmTable unread;
    // This table was not asked to load, so there is no load error to quote and the warning falls
    // back on the start-up error.
    AlarmEditor u(unread, clock, host,
                  {"/home/u/.config/horavox/Alarm.REc", "", "'dark blue' is not a valid integer value"});
    u.FormActivate();
    ASSERT_EQ(host.warnings.size(), 2u);
    EXPECT_NE(
        host.warnings[1].find("The alarm file /home/u/.config/horavox/Alarm.REc was not read when the clock "
                              "started: 'dark blue' is not a valid integer value. Alarms saved now"),
        std::string::npos);
}

TEST_F(AlarmEditorTest, SavingFromAFieldThatPadsAsItIsLeftLeavesNothingToAskAbout)
{
    open();
    type(F::AlarmText, "Tea time", true);
    type(F::STimeHour, "7");
    // Alt+S saves while the hour field has the focus; the focus then moves on and the field pads "7".
    host.onFocus = [this](EditorField) { editor->exit(F::STimeHour); };
    editor->SaveAlarmBtnClick();
    EXPECT_EQ(editor->text(F::STimeHour), "07");
    EXPECT_FALSE(editor->AlarmChanged);
    EXPECT_TRUE(editor->FormCloseQuery());
    EXPECT_TRUE(host.questions.empty());
}
