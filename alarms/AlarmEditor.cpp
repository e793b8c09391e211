// The alarm editor's rules: fields that wrap and carry like a 12-hour clock and a calendar, the day
// repair, the enabled states, and saving, deleting and showing alarms in the table.
#include "alarms/AlarmEditor.h"

#include "alarms/AlarmListLine.h"
#include "alarms/AlarmSchedule.h"
#include "alarms/AlarmTable.h"
#include "common/EConvertError.h"
#include "common/TimeText.h"
#include "common/Utf8.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Answer = AlarmEditorHost::Answer;
using Buttons = AlarmEditorHost::Buttons;
using FileKind = AlarmEditorHost::FileKind;

// A decimal integer with an optional sign and nothing else; the fields hold two characters, a longer
// text is no number either.
std::optional<int> parseInt(std::string_view s)
{
    std::size_t i = 0;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        i = 1;
    }
    // The limit of six digits keeps the multiplication below far from overflowing an int. A sign
    // with nothing after it is refused here too, as is the empty text.
    if (i == s.size() || s.size() - i > 6)
        return std::nullopt;
    int value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        value = value * 10 + (s[i] - '0');
    }
    return negative ? -value : value;
}

// A leading "0" before a text shorter than two characters.
std::string padded(const std::string &s)
{
    // "5" becomes "05" and an empty text becomes "0"; "-1" already has two characters and stays as
    // it is.
    return utf8Length(s) < 2 ? "0" + s : s;
}

std::string twoDigits(int n)
{
    return padded(std::to_string(n));
}

// The month must be 1 to 12 before this is called, since it goes straight to daysInMonth; both
// callers check it first.
bool isDate(int year, int month, int day)
{
    return day >= 1 && day <= daysInMonth(year, month);
}

// A position outside the list goes to the first entry, not to the nearest one: with a count of 9,
// both -1 and 9 give 0.
int clampPosition(int position, int count)
{
    return position >= 0 && position < count ? position : 0;
}

// Gives an empty text when there is no run to show, either because the value is no valid date or
// because it is kNeverDue.
std::string nextRunText(TDateTime nextRun)
{
    if (!isValidDateTime(nextRun) || nextRun == kNeverDue)
        return {};
    return FormatDateTime(kDateTimeFormat, nextRun);
}

} // namespace

const AlarmEditor::TimeGroup AlarmEditor::kStartFields{EditorField::STimeHour, EditorField::STimeMin,
                                                       EditorField::STimeAP};
const AlarmEditor::TimeGroup AlarmEditor::kStopFields{EditorField::CTimeHour, EditorField::CtimeMin,
                                                      EditorField::CTimeAP};

AlarmEditor::AlarmEditor(AlarmTable &table, const Clock &clock, AlarmEditorHost &host, FileState file)
    : m_table(table), m_clock(clock), m_host(host), m_file(std::move(file))
{
    // The texts the dialog is designed with, until the first activation fills them.
    field(EditorField::STimeHour) = field(EditorField::CTimeHour) = "12";
    // These texts are written through field() and not setText, so no change rule runs and
    // AlarmChanged stays false.
    field(EditorField::STimeMin) = field(EditorField::CtimeMin) = "00";
    field(EditorField::STimeAP) = field(EditorField::CTimeAP) = "pm";
    field(EditorField::AMonth) = "12";
    field(EditorField::ADay) = "01";
    field(EditorField::AYear) = "95";
    field(EditorField::EveryMin) = "1";
}

// ---- helpers ----

std::string AlarmEditor::DayName(int weekday)
{
    static const char *const kNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
    return weekday >= 1 && weekday <= 7 ? kNames[weekday - 1] : "";
}

// Tries yy in the century of the given year and in the ones before and after, and keeps the
// nearest. For 2024 and 95, same is 2095, 71 years away, and 1995 wins with 29. For 2074 and 24,
// 2024 and 2124 are both 50 away and the tie goes to 2124.
int AlarmEditor::fullYear(int yy, int year)
{
    // The second "+ 100) % 100" keeps the remainder from 0 to 99 for a negative year as well,
    // where % alone gives a negative result.
    const int same = year - ((year % 100) + 100) % 100 + yy;
    int best = same;
    for (const int candidate : {same - 100, same + 100}) {
        const int d = std::abs(candidate - year), b = std::abs(best - year);
        if (d < b || (d == b && candidate > best))
            best = candidate;
    }
    return best;
}

// A path without a slash comes back whole, and one that ends in a slash gives an empty name.
std::string AlarmEditor::fileNamePart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string AlarmEditor::pathTooLongMessage(const std::string &path)
{
    // The count is that of the path's own bytes, which the limit is checked against; the text made
    // for display may have another length.
    return "The path\n" + utf8Shown(path) + "\nis " + std::to_string(path.size()) +
           " bytes long, but an alarm keeps at most 100 bytes of it. Move the file to a folder with a "
           "shorter path and choose it again.";
}

bool AlarmEditor::acceptsText(std::string_view typed) const
{
    return typed.size() <= m_textAllowance;
}

int AlarmEditor::thisYear() const
{
    return decodeDate(m_clock.Now()).year;
}

// Finds the start or stop group a field belongs to. A null result is how changeRule and arrowKey
// tell the date and other fields from the time fields.
const AlarmEditor::TimeGroup *AlarmEditor::timeGroupOf(EditorField f)
{
    for (const TimeGroup *g : {&kStartFields, &kStopFields})
        if (f == g->hour || f == g->minute || f == g->ampm)
            return g;
    return nullptr;
}

// For places where the user has to hear about a bad text. Rules that should stay silent, such as
// SyncDayName and everyMinExit, call parseInt directly.
std::optional<int> AlarmEditor::number(EditorField f)
{
    const std::optional<int> n = parseInt(text(f));
    if (!n)
        m_host.showError(EConvertError::notInteger(text(f)).what());
    return n;
}

void AlarmEditor::padField(EditorField f)
{
    // Going through setText runs the change rule a second time when a zero is added. That ends by
    // itself: "5" becomes "05", and padding "05" changes nothing.
    setText(f, padded(text(f)));
}

void AlarmEditor::flip(EditorField ampm)
{
    setText(ampm, text(ampm) == "AM" ? "PM" : "AM");
}

// The answer arrives through a callback that holds this editor, so the editor must outlive an open
// question. Code after a call to ask must not assume that an answer is there yet.
void AlarmEditor::ask(const std::string &text, Buttons buttons, std::function<void(Answer)> then)
{
    // Counted before the host is called, so that the count is also right if the answer comes
    // within the call.
    ++m_pending;
    m_host.ask(text, buttons, [this, then = std::move(then)](Answer a) {
        // Lowered before the answer is handled, because the handler may close the dialog and
        // FormCloseQuery refuses as long as the count is above zero.
        --m_pending;
        then(a);
    });
}

void AlarmEditor::chooseFile(FileKind kind, std::function<void(std::optional<std::string>)> then)
{
    // Counted in the same way as a question, so FormCloseQuery also refuses while a chooser is
    // open. The count falls again when the callback runs, with or without a path.
    ++m_pending;
    m_host.chooseFile(kind, [this, then = std::move(then)](std::optional<std::string> path) {
        --m_pending;
        then(std::move(path));
    });
}

// ---- change rules ----

void AlarmEditor::setText(EditorField f, std::string value)
{
    // This test ends the recursion between setText and the change rules, which write fields
    // themselves. It also keeps AlarmChanged untouched when the same text is set again.
    if (text(f) == value)
        return;
    // The new text is stored before the rule runs, since the rule reads the field again and may
    // replace it.
    field(f) = std::move(value);
    changeRule(f);
}

void AlarmEditor::typeText(EditorField f, std::string value)
{
    // A keystroke: the range repairs wait for the field to be left or the alarm to be saved, since the
    // value is not complete yet ("0" on the way to "07").
    m_typing = f;
    setText(f, std::move(value));
    m_typing.reset();
}

bool AlarmEditor::typing(EditorField f) const
{
    return m_typing == f;
}

void AlarmEditor::changeRule(EditorField f)
{
    if (const TimeGroup *g = timeGroupOf(f)) {
        if (f == g->hour)
            hourChange(*g);
        else if (f == g->minute)
            minuteChange(*g);
        else
            AlarmChanged = true;
        return;
    }
    // This also happens when code fills the fields, not just when the user types. Whoever loads or
    // clears the editor therefore has to reset AlarmChanged afterwards.
    AlarmChanged = true;
    switch (f) {
    case EditorField::AMonth:
        monthChange();
        break;
    case EditorField::AYear:
        // Another year can shorten February: 02/29 with the year changed from 24 to 25 becomes
        // 02/28.
        SyncDayName(DayRepair::Downward);
        break;
    case EditorField::EveryMin:
        if (m_c.EveryInterval == kHours)
            m_c.everyMinMax = 23;
        break;
    // ADay lands here, so a change of the day neither repairs it nor updates the weekday name.
    // That is left to dayExit, the arrow keys and the other callers of SyncDayName, and it lets
    // SyncDayName write ADay without calling itself again.
    default:
        break;
    }
}

void AlarmEditor::hourChange(const TimeGroup &g)
{
    AlarmChanged = true;
    const std::optional<int> n = number(g.hour);
    if (!n || typing(g.hour))
        return;
    if (*n > 12)
        setText(g.hour, "01");
    else if (*n <= 0)
        setText(g.hour, "12");
    if (m_focus != g.hour)
        padField(g.hour);
}

void AlarmEditor::minuteChange(const TimeGroup &g)
{
    AlarmChanged = true;
    const std::optional<int> n = number(g.minute);
    if (!n || typing(g.minute))
        return;
    if (*n >= 60) {
        setText(g.minute, "00");
        stepHour(g, Step::Up);
    } else if (*n < 0) {
        setText(g.minute, "59");
        stepHour(g, Step::Down);
    }
}

void AlarmEditor::monthChange()
{
    const std::optional<int> n = number(EditorField::AMonth);
    if (!n)
        return;
    if (!typing(EditorField::AMonth)) {
        if (*n > 12)
            setText(EditorField::AMonth, "01");
        else if (*n <= 0)
            setText(EditorField::AMonth, "12");
    }
    // Padded only once the field is left, as the hour is: padding under the cursor would turn the
    // "1" of a typed "12" into "01" and leave no room for the "2".
    if (m_focus != EditorField::AMonth)
        padField(EditorField::AMonth);
    SyncDayName(DayRepair::Downward);
}

// The hour one up or down; from 11 up and from 12 down the AM/PM field flips first.
void AlarmEditor::stepHour(const TimeGroup &g, Step step)
{
    const std::optional<int> n = number(g.hour);
    if (!n)
        return;
    if (*n == (step == Step::Up ? 11 : 12))
        flip(g.ampm);
    // May write 13 or 0, which hourChange wraps to 01 or 12. No flip goes with that wrap: 12 PM up
    // is 1 PM, and 1 PM down is 12 PM.
    setText(g.hour, std::to_string(step == Step::Up ? *n + 1 : *n - 1));
    // Needed because hourChange does not pad a field that has the focus, so that stepping from 08
    // would otherwise leave "9".
    padField(g.hour);
}

// ---- focus ----

void AlarmEditor::enter(EditorField f)
{
    // The change rules look at m_focus to decide whether they may pad, and the target set below
    // tells spinClick which part of the group to step.
    m_focus = f;
    if (f == kStartFields.hour || f == kStartFields.minute || f == kStartFields.ampm)
        m_startTarget = f;
    else if (f == kStopFields.hour || f == kStopFields.minute || f == kStopFields.ampm)
        m_stopTarget = f;
    else if (f == EditorField::AMonth || f == EditorField::ADay || f == EditorField::AYear)
        m_dateTarget = f;
    if (f == EditorField::STimeHour || f == EditorField::AMonth)
        m_host.selectAll(f);
}

void AlarmEditor::exit(EditorField f)
{
    if (m_focus == f)
        m_focus.reset();
    repair(f);
}

bool AlarmEditor::typedHour(const TimeGroup &g)
{
    // Text that is no number was said as it was typed; the save says it again.
    const std::optional<int> n = parseInt(text(g.hour));
    if (!n)
        return true;
    // An hour of the 24-hour clock is read as one: 13 to 23 are that hour PM, 0 and 24 midnight. Past
    // that it is no hour at all, which is said (and the save refuses the time) rather than wrapped to
    // 1 o'clock, which would make a wrong alarm without a word.
    if (*n >= 13 && *n <= 23) {
        setText(g.hour, std::to_string(*n - 12));
        setText(g.ampm, "PM");
    } else if (*n == 0 || *n == 24) {
        setText(g.hour, "12");
        setText(g.ampm, "AM");
    } else if (*n < 0 || *n > 24) {
        m_host.showError("'" + text(g.hour) + "' is not an hour: type 1 to 12 with AM or PM, or 0 to 23.");
        return false;
    }
    padField(g.hour);
    return true;
}

bool AlarmEditor::repair(EditorField f)
{
    switch (f) {
    case EditorField::STimeHour:
        return typedHour(kStartFields);
    case EditorField::CTimeHour:
        return typedHour(kStopFields);
    case EditorField::STimeMin:
    case EditorField::CtimeMin:
        // The carry into the hour the typing left for now, then padded.
        if (parseInt(text(f)))
            minuteChange(f == EditorField::STimeMin ? kStartFields : kStopFields);
        padField(f);
        break;
    case EditorField::STimeAP:
    case EditorField::CTimeAP:
        setText(f, text(f).find_first_of("Aa") != std::string::npos ? "AM" : "PM");
        break;
    case EditorField::AMonth:
        if (const std::optional<int> n = number(f)) {
            if (*n > 12)
                setText(f, "01");
            else if (*n <= 0)
                setText(f, "12");
            padField(f);
        } else {
            return false;
        }
        break;
    case EditorField::ADay:
        dayExit();
        break;
    case EditorField::EveryMin:
        everyMinExit();
        break;
    default:
        break;
    }
    return true;
}

// Wraps the day and then fits it to the month. For April, 31 counts up past the end and becomes
// 01, while 0 becomes 31 and counts down to 30. The month itself does not change.
void AlarmEditor::dayExit()
{
    const std::optional<int> n = number(EditorField::ADay);
    if (!n)
        return;
    int day = *n;
    if (day >= 32) {
        setText(EditorField::ADay, "01");
        day = 1;
    }
    if (day >= 1) {
        SyncDayName(DayRepair::Upward);
    } else {
        setText(EditorField::ADay, "31");
        SyncDayName(DayRepair::Downward);
    }
    // The repair writes plain numbers such as "1", so the padding has to come after it.
    padField(EditorField::ADay);
}

void AlarmEditor::everyMinExit()
{
    // Corrects without a message: no number becomes 1, and a number out of range goes to the
    // nearer bound, so 80 becomes 59 for minutes and 23 for hours.
    const std::optional<int> n = parseInt(text(EditorField::EveryMin));
    if (!n)
        setText(EditorField::EveryMin, "1");
    else if (*n < 1 || *n > m_c.everyMinMax)
        setText(EditorField::EveryMin, std::to_string(std::clamp(*n, 1, m_c.everyMinMax)));
}

// ---- arrow keys and spin buttons ----

bool AlarmEditor::arrowKey(EditorField f, Step step)
{
    const bool up = step == Step::Up;
    if (const TimeGroup *g = timeGroupOf(f)) {
        if (f == g->hour) {
            stepHour(*g, step);
        } else if (f == g->minute) {
            // 60 carries and -1 borrows through the change rule.
            const std::optional<int> n = number(f);
            if (!n)
                return true;
            setText(f, std::to_string(up ? *n + 1 : *n - 1));
            padField(f);
        } else {
            // With two values, Up and Down do the same.
            setText(f, text(f).find('A') != std::string::npos ? "PM" : "AM");
        }
        m_host.selectAll(f);
        return true;
    }
    switch (f) {
    case EditorField::AMonth: {
        // 13 and 0 wrap through the change rule.
        const std::optional<int> n = number(f);
        if (!n)
            return true;
        setText(f, std::to_string(up ? *n + 1 : *n - 1));
        padField(f);
        break;
    }
    case EditorField::ADay: {
        const std::optional<int> n = number(f);
        if (!n)
            return true;
        // The wrap here is at 31 for every month, and SyncDayName then fits the day to the actual
        // one. In April, 30 up gives 31, which the repair moves on to 1; 1 down gives 31, which it
        // moves back to 30.
        const int day = up ? *n + 1 : *n - 1;
        if (up)
            setText(f, day >= 32 ? "01" : std::to_string(day));
        else
            setText(f, day <= 0 ? "31" : std::to_string(day));
        // Has to be called here because a changed ADay runs no repair of its own; without it the
        // weekday name would stay that of the old day.
        SyncDayName(up ? DayRepair::Upward : DayRepair::Downward);
        padField(f);
        break;
    }
    case EditorField::AYear: {
        const std::optional<int> n = number(f);
        if (!n)
            return true;
        // 99 up gives 00 and 00 down gives 99. The change rule repairs the day downward in both
        // directions, so 02/29/24 stepped up becomes 02/28/25.
        if (up)
            setText(f, *n + 1 >= 100 ? "00" : std::to_string(*n + 1));
        else
            setText(f, *n <= 0 ? "99" : std::to_string(*n - 1));
        padField(f);
        break;
    }
    default:
        return false;
    }
    m_host.selectAll(f);
    return true;
}

void AlarmEditor::spinClick(SpinButton button, Step step)
{
    // Each spin button acts on the part of its group that last had the focus; before any has had
    // it, on the hour or the month.
    const EditorField target = button == SpinButton::STimeCtrl   ? m_startTarget
                               : button == SpinButton::CTimeCtrl ? m_stopTarget
                                                                 : m_dateTarget;
    arrowKey(target, step);
    // The spin button hands the focus to the part it acts on.
    if (m_focus != target)
        m_host.setFocus(target);
    // arrowKey returns before selecting when the text is no number, so the selection is made here
    // in either case.
    m_host.selectAll(target);
}

void AlarmEditor::everyMinStep(Step step)
{
    // A text that is no number counts as the lower bound, as the spin edit reads it.
    const int n = parseInt(text(EditorField::EveryMin)).value_or(1);
    // Stops at the bounds and does not wrap, unlike the time and date fields.
    const int next = std::clamp(step == Step::Up ? n + 1 : n - 1, 1, m_c.everyMinMax);
    setText(EditorField::EveryMin, std::to_string(next));
}

// ---- the day repair ----

void AlarmEditor::SyncDayName(DayRepair direction)
{
    const std::optional<int> month = parseInt(text(EditorField::AMonth));
    const std::optional<int> dayField = parseInt(text(EditorField::ADay));
    const std::optional<int> yy = parseInt(text(EditorField::AYear));
    // Without a month, a day and a year no day makes a date: day and name stay as they are.
    if (!month || !dayField || !yy || *month < 1 || *month > 12 || *yy < 0 || *yy > 99)
        return;
    const int year = fullYear(*yy, thisYear());
    int day = *dayField;
    if (direction == DayRepair::Downward && day < 1)
        return; // counting down never reaches a date
    // The loop ends in both directions: counting down from 1 or more reaches a day the month has,
    // and counting up goes from 32 to 1. For April 31, Upward tries 32 and then 1, and Downward
    // stops at 30.
    while (!isDate(year, *month, day)) {
        if (direction == DayRepair::Upward) {
            if (day > 31)
                day = 0;
            ++day;
        } else {
            --day;
        }
        setText(EditorField::ADay, std::to_string(day));
    }
    m_c.ADayName = DayName(dayOfWeek(encodeDate(year, *month, day)));
}

// ---- enabled states ----

void AlarmEditor::UpdateControlStates()
{
    // For changes the user makes. ShowAlarm calls applyControlStates instead, since showing an
    // alarm is no edit.
    AlarmChanged = true;
    applyControlStates();
}

void AlarmEditor::applyControlStates()
{
    setEnabled(Group::NextLbl, m_c.Active);
    setEnabled(Group::Date, m_c.kind == Once);
    setEnabled(Group::Recurs, m_c.kind == Recurs);
    setEnabled(Group::Every, m_c.kind == Every);
    setEnabled(Group::Stop, m_c.CTimeActive);
    applyRecursWhichState();
}

void AlarmEditor::applyRecursWhichState()
{
    if (m_c.kind != Recurs) {
        setEnabled(Group::RecursWhich, false);
        return;
    }
    // Weekday and Weekend go only with "every".
    const bool daySet = m_c.RecursDay == kRecursWeekday || m_c.RecursDay == kRecursWeekend;
    // The position is reset and not just greyed, since ReadEditor stores RecursWhich whether or
    // not its control is enabled.
    if (daySet)
        m_c.RecursWhich = kWhichEvery;
    setEnabled(Group::RecursWhich, !daySet);
}

// ---- other controls ----

void AlarmEditor::kindClick(AlarmKind kind)
{
    m_c.kind = kind;
    UpdateControlStates();
}

void AlarmEditor::ActiveClick(bool checked)
{
    m_c.Active = checked;
    AlarmChanged = true;
    setEnabled(Group::NextLbl, checked);
}

void AlarmEditor::StartMinClick(bool checked)
{
    m_c.StartMin = checked;
    AlarmChanged = true;
}

void AlarmEditor::CTimeActiveClick(bool checked)
{
    m_c.CTimeActive = checked;
    AlarmChanged = true;
    setEnabled(Group::Stop, checked);
}

void AlarmEditor::RecursWhichChange(int position)
{
    m_c.RecursWhich = position;
    AlarmChanged = true;
}

void AlarmEditor::RecursDayChange(int position)
{
    m_c.RecursDay = position;
    AlarmChanged = true;
    applyRecursWhichState();
}

void AlarmEditor::EveryIntervalChange(int position)
{
    m_c.EveryInterval = position;
    AlarmChanged = true;
    if (position == kHours) {
        // The limit falls from 59 to 23, so a larger count is cut along with it: 45 becomes 23
        // when minutes change to hours.
        m_c.everyMinMax = 23;
        const std::optional<int> n = parseInt(text(EditorField::EveryMin));
        if (n && *n > 23)
            setText(EditorField::EveryMin, "23");
    } else {
        // No correction is needed here, because a count within the limit for hours also fits the
        // one for minutes.
        m_c.everyMinMax = 59;
    }
}

void AlarmEditor::EveryDayChange(int position)
{
    m_c.EveryDay = position;
    AlarmChanged = true;
}

void AlarmEditor::AlarmListBoxClick(int line)
{
    if (line < 0 || line >= static_cast<int>(m_c.lines.size()))
        return;
    // Unsaved changes of the alarm shown before are dropped.
    ShowAlarm(line + 1);
    CurrentSlot = line + 1;
    m_c.selectedLine = line;
    // Reset last, because ShowAlarm fills the fields through setText and so sets the flag.
    AlarmChanged = false;
}

void AlarmEditor::Button1Click()
{
    chooseFile(FileKind::Program, [this](std::optional<std::string> path) {
        if (path) {
            // A path cut to fit would start another program, or none: it is refused whole.
            if (path->size() > kTextBytes)
                m_host.warn(pathTooLongMessage(*path));
            else
                setText(EditorField::AlarmText, *path);
        }
        // The focus goes back to the text in each case: path taken, path refused or chooser
        // cancelled.
        m_host.setFocus(EditorField::AlarmText);
    });
}

void AlarmEditor::SpeedButton1Click()
{
    chooseFile(FileKind::Wave, [this](std::optional<std::string> path) {
        if (!path)
            return;
        // A cut path would play the default sound instead of the chosen one.
        if (path->size() > kTextBytes) {
            m_host.warn(pathTooLongMessage(*path));
            return;
        }
        // The wave name is not one of the editor fields, so no change rule sets the flag for it.
        AlarmChanged = true;
        m_c.AlarmWav = fileNamePart(*path);
        // The control shows just the file name; the full path is kept here, and ReadEditor takes
        // it from here when the alarm is saved.
        EditBuffer.WaveFile.assign(*path);
    });
}

void AlarmEditor::TodayBtnClick()
{
    const DateParts today = decodeDate(m_clock.Now());
    // The day must come after year and month, whose change rules repair whatever day is there.
    // Were 31 written first while the month still read 02, a change of the year would cut it to 28
    // or 29.
    setText(EditorField::AYear, twoDigits(today.year % 100));
    setText(EditorField::AMonth, twoDigits(today.month));
    setText(EditorField::ADay, twoDigits(today.day));
    // The day written last runs no repair, so the weekday name is brought up to date here.
    SyncDayName(DayRepair::Downward);
    m_host.setFocus(EditorField::AMonth);
}

void AlarmEditor::SaveAlarmBtnClick()
{
    if (!SaveCurrentAlarm())
        return;
    m_c.selectedLine = CurrentSlot - 1;
    m_c.NextLbl = nextRunText(EditBuffer.NextRun);
    // The field left now pads its text again ("2" becomes "02"): that is not a change to save.
    m_host.setFocus(EditorField::AlarmText);
    AlarmChanged = false;
}

void AlarmEditor::Button5Click()
{
    // Shared by both paths: called at once when nothing was changed, otherwise after the answer.
    // It is copied into the callback, which may run after this method has returned.
    const auto goOn = [this] {
        AlarmChanged = false;
        ClearEditor();
        m_host.setFocus(EditorField::AlarmText);
    };
    if (!AlarmChanged) {
        goOn();
        return;
    }
    ask(kSaveChangesQuestion, Buttons::YesNoCancel, [this, goOn](Answer a) {
        if (a == Answer::Cancel) {
            m_host.setFocus(EditorField::AlarmText);
            return;
        }
        // A save that fails keeps the typed alarm in the editor; its message has been shown.
        if (a == Answer::Yes && !SaveCurrentAlarm())
            return;
        goOn();
    });
}

void AlarmEditor::Button4Click()
{
    // A new alarm that was not saved has no slot, so there is nothing to delete and no question to
    // ask.
    if (CurrentSlot == -1) {
        m_host.setFocus(EditorField::AlarmText);
        return;
    }
    ask(kDeleteQuestion, Buttons::YesNo, [this](Answer a) {
        if (a == Answer::Yes) {
            DeleteCurrentAlarm();
            const int lines = static_cast<int>(m_c.lines.size());
            if (lines == 0) {
                ClearEditor();
            } else {
                // DeleteCurrentAlarm leaves CurrentSlot as it was, so it now names the alarm that
                // followed. After slot 2 of 5 is deleted, slot 2 is shown again; after slot 5 of
                // 5, the minimum gives 4.
                CurrentSlot = std::min(CurrentSlot, lines);
                m_c.selectedLine = CurrentSlot - 1;
                ShowAlarm(CurrentSlot);
            }
            AlarmChanged = false;
        }
        m_host.setFocus(EditorField::AlarmText);
    });
}

// ---- lifecycle ----

void AlarmEditor::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    m_c.lines.clear();
    // Free slots get no line. The rest of the editor takes line n to be slot n + 1, which holds as
    // long as the used slots come first without gaps.
    for (int k = 1; k <= AlarmTable::kSlots; ++k)
        if (m_table[k].Kind != Free)
            m_c.lines.push_back(AlarmListLine(m_table[k]));
    if (!m_c.lines.empty()) {
        ShowAlarm(1);
        CurrentSlot = 1;
        m_c.selectedLine = 0;
    } else {
        ClearEditor();
    }
    UpdateControlStates();
    // Both the filling above and UpdateControlStates set the flag, so it is cleared after them;
    // otherwise an untouched dialog would ask about saving.
    AlarmChanged = false;
    m_host.setFocus(EditorField::AlarmText);
    const AlarmTable::LoadState load = m_table.loadState();
    // The warning comes once the dialog is filled. The load's own error is preferred; a failed
    // load without one gets a general text, and a load that did not take place adds the start-up
    // error if there is one.
    if (load != AlarmTable::LoadState::Loaded) {
        std::string why;
        if (load == AlarmTable::LoadState::Failed && !m_file.loadError.empty())
            why = m_file.loadError;
        else if (load == AlarmTable::LoadState::Failed)
            why = "The alarm file " + m_file.path + " could not be read when the clock started";
        else
            why = "The alarm file " + m_file.path + " was not read when the clock started" +
                  (m_file.startupError.empty() ? "" : ": " + m_file.startupError);
        m_host.warn(why + ". Alarms saved now work while the clock runs, but they are not written to the "
                          "file, so that nothing in it is lost.");
    }
}

// With unsaved changes this returns false at once and leaves the closing to the callback, which
// calls closeDialog after a Yes that saved or after a No.
bool AlarmEditor::FormCloseQuery()
{
    if (m_pending > 0)
        return false; // a question or a file chooser is open
    if (!AlarmChanged)
        return true;
    ask(kSaveChangesQuestion, Buttons::YesNoCancel, [this](Answer a) {
        if (a == Answer::Cancel)
            return;
        // A save that fails keeps the dialog open with the typed alarm; its message has been shown.
        if (a == Answer::Yes && !SaveCurrentAlarm())
            return;
        // Cleared before closeDialog, so that a further close query during closing finds nothing
        // unsaved and does not ask again, also after the answer No.
        AlarmChanged = false;
        m_host.closeDialog();
    });
    return false;
}

// ---- showing, reading, saving ----

void AlarmEditor::showTime(const TimeGroup &g, TDateTime t)
{
    const TimeParts time = decodeTime(t);
    // Hour 0 is shown as 12 AM, 12 as 12 PM and 15 as 03 PM; readTime turns them back.
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    setText(g.hour, twoDigits(hour12));
    setText(g.minute, twoDigits(time.minute));
    setText(g.ampm, time.hour < 12 ? "AM" : "PM");
}

void AlarmEditor::showDate(TDateTime date)
{
    const DateParts d = decodeDate(date);
    // The month goes before the day, since its change rule would repair a day already written. The
    // year can come last because the repair it runs then sees the new month and day together.
    setText(EditorField::AMonth, twoDigits(d.month));
    setText(EditorField::ADay, std::to_string(d.day));
    setText(EditorField::AYear, twoDigits(d.year % 100));
    // Taken from the full date, because the two digits in the year field may be read as another
    // century.
    m_c.ADayName = DayName(dayOfWeek(date));
}

// Fills the controls from slot k but leaves CurrentSlot, the selected line and AlarmChanged to the
// caller, which must set them afterwards.
void AlarmEditor::ShowAlarm(int k)
{
    const TAlarmRec rec = m_table[k];
    // The stored bytes stay in the field; only an edit replaces them.
    setText(EditorField::AlarmText, rec.Text.str());
    m_textAllowance = std::max(kTextBytes, utf8Shown(rec.Text.bytes()).size());
    m_c.AlarmWav = fileNamePart(rec.WaveFile.bytes());
    // The wave path is the one part of EditBuffer renewed here; ReadEditor builds the other parts
    // from the controls.
    EditBuffer.WaveFile = rec.WaveFile;
    showTime(kStartFields, rec.StartTime);
    showTime(kStopFields, rec.StopTime);
    // A stored kind outside Once to Daily is shown as Once, so that the cast does not produce a
    // value the editor has no case for.
    m_c.kind = rec.Kind >= Once && rec.Kind <= Daily ? static_cast<AlarmKind>(rec.Kind) : Once;
    m_c.NextLbl = nextRunText(rec.NextRun);
    // A date no calendar holds shows today's.
    showDate(isValidDateTime(rec.OnceDate) ? dateOf(rec.OnceDate) : dateOf(m_clock.Now()));
    // The record counts these choices from 1 and the controls from 0. A stored 0 gives -1, which
    // clampPosition turns into the first entry; ReadEditor adds the 1 back.
    m_c.RecursWhich = clampPosition(rec.Which - 1, 6);
    m_c.RecursDay = clampPosition(rec.RecursDays - 1, 9);
    // Written before the unit and its limit, because the change rule of EveryMin may set the limit
    // from the unit shown before; the two assignments below then replace it.
    setText(EditorField::EveryMin, std::to_string(rec.EveryCount));
    m_c.EveryInterval = clampPosition(rec.EveryUnit - 1, 2);
    m_c.everyMinMax = m_c.EveryInterval == kMinutes ? 59 : 23;
    m_c.EveryDay = clampPosition(rec.EveryDays - 1, 10);
    m_c.Active = rec.Active != 0;
    m_c.StartMin = rec.RunMinimized != 0;
    m_c.CTimeActive = rec.StopOn != 0;
    applyControlStates();
}

void AlarmEditor::ClearEditor()
{
    // From here on SaveCurrentAlarm treats the contents as a new alarm and inserts it without
    // removing another.
    CurrentSlot = -1;
    setText(EditorField::AlarmText, "");
    m_textAllowance = kTextBytes;
    m_c.AlarmWav.clear();
    EditBuffer.WaveFile.assign("");
    for (const TimeGroup *g : {&kStartFields, &kStopFields}) {
        setText(g->hour, "12");
        setText(g->minute, "00");
        setText(g->ampm, "PM");
    }
    const TDateTime now = m_clock.Now();
    const DateParts today = decodeDate(now);
    // Year and month before the day, for the same reason as in TodayBtnClick.
    setText(EditorField::AYear, twoDigits(today.year % 100));
    setText(EditorField::AMonth, twoDigits(today.month));
    setText(EditorField::ADay, twoDigits(today.day));
    SyncDayName(DayRepair::Downward);
    m_c.kind = Once;
    m_c.RecursWhich = kWhichEvery;
    // dayOfWeek counts from 1 for Sunday and the list from 0, so both lists start at today's
    // weekday.
    m_c.RecursDay = dayOfWeek(now) - 1;
    m_c.EveryInterval = kHours;
    m_c.everyMinMax = 23;
    m_c.EveryDay = dayOfWeek(now) - 1;
    m_c.selectedLine = -1;
    m_c.CTimeActive = false;
    m_c.Active = true;
    m_c.StartMin = false;
    // A new alarm has no next run yet; the one shown before is not this alarm's.
    m_c.NextLbl.clear();
    UpdateControlStates();
    // Must follow UpdateControlStates, which sets the flag; an empty new alarm then counts as
    // unchanged.
    AlarmChanged = false;
}

std::optional<TDateTime> AlarmEditor::readTime(const TimeGroup &g)
{
    const std::optional<int> hour = parseInt(text(g.hour));
    const std::optional<int> minute = parseInt(text(g.minute));
    std::string ampm = text(g.ampm);
    // Works on a copy and upper-cases it, so "pm" is accepted while the field keeps what was
    // typed.
    for (char &c : ampm)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // The hour modulo 12 makes 12 AM hour 0 and 12 PM hour 12, while 3 PM becomes 15. Values out
    // of range are refused and not wrapped.
    if (hour && minute && *hour >= 1 && *hour <= 12 && *minute >= 0 && *minute <= 59 &&
        (ampm == "AM" || ampm == "PM"))
        return encodeTime(*hour % 12 + (ampm == "PM" ? 12 : 0), *minute);
    m_host.showError("'" + text(g.hour) + ":" + text(g.minute) + " " + text(g.ampm) +
                     "' is not a valid time");
    return std::nullopt;
}

std::optional<TDateTime> AlarmEditor::readDate()
{
    const std::optional<int> month = parseInt(text(EditorField::AMonth));
    const std::optional<int> day = parseInt(text(EditorField::ADay));
    const std::optional<int> yy = parseInt(text(EditorField::AYear));
    // Nothing is repaired here: a 30 typed for February that SyncDayName has not yet moved gets
    // the message. The month is checked before isDate, which relies on it.
    if (month && day && yy && *month >= 1 && *month <= 12 && *yy >= 0 && *yy <= 99) {
        const int year = fullYear(*yy, thisYear());
        if (isDate(year, *month, *day))
            return encodeDate(year, *month, *day);
    }
    m_host.showError("'" + text(EditorField::AMonth) + "/" + text(EditorField::ADay) + "/" +
                     text(EditorField::AYear) + "' is not a valid date");
    return std::nullopt;
}

bool AlarmEditor::ReadEditor()
{
    // A time or month field being typed in is repaired as if it were left (its repairs wait for that);
    // a day or a count not yet left is read as it stands and refused or bounded below. A repair that
    // said what is wrong ends the save: the time or date would only say it again.
    if (m_focus && (timeGroupOf(*m_focus) || *m_focus == EditorField::AMonth) && !repair(*m_focus))
        return false;
    TAlarmRec rec;
    rec.Text.assign(text(EditorField::AlarmText));
    if (m_c.AlarmWav.empty()) {
        m_c.AlarmWav = "NONE";
        EditBuffer.WaveFile.assign("NONE");
    }
    rec.WaveFile = EditBuffer.WaveFile;
    const std::optional<TDateTime> start = readTime(kStartFields);
    if (!start)
        return false;
    const std::optional<TDateTime> stop = readTime(kStopFields);
    if (!stop)
        return false;
    rec.StartTime = *start;
    rec.StopTime = *stop;
    rec.Kind = m_c.kind;
    const std::optional<TDateTime> date = readDate();
    if (!date)
        return false;
    rec.OnceDate = *date;
    rec.Which = static_cast<std::int16_t>(m_c.RecursWhich + 1);
    rec.RecursDays = static_cast<std::int16_t>(m_c.RecursDay + 1);
    const std::optional<int> count = number(EditorField::EveryMin);
    if (!count)
        return false;
    // A count the spin edit did not correct yet (the field was not left) goes to the nearer bound,
    // so that it never reaches the schedule.
    const int everyCount = std::clamp(*count, 1, m_c.everyMinMax);
    setText(EditorField::EveryMin, std::to_string(everyCount));
    rec.EveryCount = static_cast<std::int16_t>(everyCount);
    rec.EveryUnit = static_cast<std::int16_t>(m_c.EveryInterval + 1);
    rec.EveryDays = static_cast<std::int16_t>(m_c.EveryDay + 1);
    rec.Active = m_c.Active;
    rec.RunMinimized = m_c.StartMin;
    rec.StopOn = m_c.CTimeActive;
    // Spare, StopAt and Instance start at 0, also when the record replaces an edited alarm.
    ComputeNextRun(rec, false, m_clock);
    EditBuffer = rec;
    return true;
}

bool AlarmEditor::SaveCurrentAlarm()
{
    // The fields are read before the table is touched, so a field that does not convert leaves the
    // saved alarm in place.
    if (!ReadEditor())
        return false;
    // Used slots come first, so a last slot in use means that none is free. An edited alarm skips
    // this test because it gives up its own slot.
    if (CurrentSlot == -1 && m_table[AlarmTable::kSlots].Kind != Free) {
        m_host.warn(kListFullMessage);
        return false;
    }
    // An edited alarm is taken out and inserted anew; the slot it frees always takes it.
    if (CurrentSlot != -1)
        DeleteCurrentAlarm();
    const int slot = m_table.InsertInOrder(EditBuffer);
    // Besides a failed insert, this catches a slot that would put the new line beyond the end of
    // the list. A slot one past the last line is allowed and appends.
    if (slot < 1 || slot - 1 > static_cast<int>(m_c.lines.size())) {
        // The old record has already been removed at this point, so what the editor holds becomes
        // an unsaved new alarm.
        CurrentSlot = -1;
        m_host.warn(kListFullMessage);
        return false;
    }
    CurrentSlot = slot;
    // The slot can differ from the old one, as the table keeps its own order. The line goes to the
    // matching place: slot 3 goes in at index 2.
    m_c.lines.insert(m_c.lines.begin() + (slot - 1), AlarmListLine(EditBuffer));
    return true;
}

// Removes the alarm from the list and the table together, which keeps lines and slots in step.
// CurrentSlot keeps its value, and the caller has to set it; a value of -1 or one past the list
// does nothing.
void AlarmEditor::DeleteCurrentAlarm()
{
    if (CurrentSlot < 1 || CurrentSlot > static_cast<int>(m_c.lines.size()))
        return;
    m_c.lines.erase(m_c.lines.begin() + (CurrentSlot - 1));
    m_c.selectedLine = -1;
    m_table.RemoveSlot(CurrentSlot);
}
