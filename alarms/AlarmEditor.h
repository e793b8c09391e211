// The alarm editor without its widgets: what every control shows, the rules of typing, the arrow keys
// and the buttons, and how the shown alarm goes into the alarm table and out of it again.
#pragma once

#include "alarms/AlarmEditorHost.h"
#include "alarms/TAlarmRec.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AlarmTable;
class Clock;

class AlarmEditor
{
public:
    enum class Step { Up, Down };
    enum class DayRepair { Downward, Upward };
    enum class SpinButton { STimeCtrl, CTimeCtrl, ADateCtrl };
    // Controls that are enabled (black) or disabled (grey) together.
    enum class Group { NextLbl, Date, Recurs, RecursWhich, Every, Stop };
    static constexpr int kGroupCount = 6;

    // Positions in the drop-down lists.
    static constexpr int kWhichEvery = 0;
    static constexpr int kRecursWeekday = 7, kRecursWeekend = 8;
    static constexpr int kMinutes = 0, kHours = 1;

    // The byte size of the Text and WaveFile fields.
    static constexpr std::size_t kTextBytes = 100;

    static constexpr const char *kSaveChangesQuestion = "Alarm has changed.  Save Changes?";
    static constexpr const char *kDeleteQuestion = "Are you sure you want to delete this alarm?";
    static constexpr const char *kListFullMessage =
        "The alarm list is full (50 alarms). Delete an alarm first.";

    // What the controls show. Texts are the bytes the rules work on: a stored text that is not UTF-8
    // keeps its bytes here, and the window shows them with replacement characters.
    struct Controls
    {
        std::array<std::string, kEditorFieldCount> text;
        std::string AlarmWav;
        std::string ADayName = "DayName";
        std::string NextLbl;
        AlarmKind kind = Once;
        int RecursWhich = 0, RecursDay = 0, EveryInterval = 0, EveryDay = 0;
        bool Active = false, StartMin = false, CTimeActive = false;
        int everyMinMax = 59; // the upper limit of EveryMin
        std::array<bool, kGroupCount> enabled{};
        std::vector<std::string> lines; // one AlarmListLine per used slot
        int selectedLine = -1;

        const std::string &operator[](EditorField f) const { return text[static_cast<std::size_t>(f)]; }
        bool isEnabled(Group g) const { return enabled[static_cast<std::size_t>(g)]; }
    };

    // Where the alarm file is and, when the table was not loaded from it at start-up, why: the load's
    // own error, or the start-up error that came before the load.
    struct FileState
    {
        std::string path;
        std::string loadError;
        std::string startupError;
    };

    AlarmEditor(AlarmTable &table, const Clock &clock, AlarmEditorHost &host, FileState file = {});

    const Controls &shown() const { return m_c; }
    const std::string &text(EditorField f) const { return m_c[f]; }

    // The slot the controls show, -1 for a new alarm not yet saved.
    int CurrentSlot = -1;
    // Set by every edit; cleared by showing, saving, deleting or starting a new alarm.
    bool AlarmChanged = false;
    // The alarm read from the controls; its WaveFile is the full path behind AlarmWav.
    TAlarmRec EditBuffer;

    void ShowAlarm(int k);
    // False when a field does not convert; its message has been shown.
    bool ReadEditor();
    void ClearEditor();
    // False when nothing was saved: a field did not convert, or a new alarm found no free slot.
    bool SaveCurrentAlarm();
    void DeleteCurrentAlarm();
    void SyncDayName(DayRepair direction);
    void UpdateControlStates();

    // The first activation of the dialog fills the list and shows the first alarm; later ones do nothing.
    void FormActivate();
    // True when the dialog may close now; otherwise it stays open, or closes through the host once
    // the close question has been answered.
    bool FormCloseQuery();

    // Text put into a field by a rule: the field's change rule runs when it differs.
    void setText(EditorField f, std::string value);
    // Text typed into a field: the same, but a value out of range is repaired only when the field is
    // left or the alarm is saved.
    void typeText(EditorField f, std::string value);
    // The focus entering and leaving a field (within the dialog).
    void enter(EditorField f);
    void exit(EditorField f);
    // The Up and Down arrow keys in a field; true when the key goes no further.
    bool arrowKey(EditorField f, Step step);
    void spinClick(SpinButton button, Step step);
    // The arrows of the EveryMin spin edit.
    void everyMinStep(Step step);

    void kindClick(AlarmKind kind);
    void ActiveClick(bool checked);
    void StartMinClick(bool checked);
    void CTimeActiveClick(bool checked);
    void RecursWhichChange(int position);
    void RecursDayChange(int position);
    void EveryIntervalChange(int position);
    void EveryDayChange(int position);
    void AlarmListBoxClick(int line);

    void Button1Click();      // Browse: a program or file for AlarmText
    void SpeedButton1Click(); // the wave file
    void TodayBtnClick();
    void SaveAlarmBtnClick();
    void Button5Click(); // New
    void Button4Click(); // Delete

    // Whether typed text (UTF-8) fits AlarmText: 100 bytes, or the size of the stored text as shown
    // when that is larger (replacement characters take more bytes than the bytes they stand for).
    bool acceptsText(std::string_view typed) const;

    // The weekday name of 1 = Sunday ... 7 = Saturday.
    static std::string DayName(int weekday);
    // The year a two-digit year stands for: the one ending in those digits nearest this year, a tie
    // going forward, so that today's date typed with two digits is today.
    static int fullYear(int twoDigits, int thisYear);
    // What follows the last "/" of a path.
    static std::string fileNamePart(std::string_view path);
    // The message for a chosen path that does not fit the record.
    static std::string pathTooLongMessage(const std::string &path);

private:
    struct TimeGroup
    {
        EditorField hour, minute, ampm;
    };
    static const TimeGroup kStartFields;
    static const TimeGroup kStopFields;

    std::string &field(EditorField f) { return m_c.text[static_cast<std::size_t>(f)]; }
    void setEnabled(Group g, bool on) { m_c.enabled[static_cast<std::size_t>(g)] = on; }
    static const TimeGroup *timeGroupOf(EditorField f);

    // The field's number, or nothing after the integer message.
    std::optional<int> number(EditorField f);
    void changeRule(EditorField f);
    void hourChange(const TimeGroup &g);
    void minuteChange(const TimeGroup &g);
    void monthChange();
    void stepHour(const TimeGroup &g, Step step);
    void flip(EditorField ampm);
    void padField(EditorField f);
    bool typing(EditorField f) const;
    // The repairs of a field that is left (or whose alarm is saved while it has the focus); false when
    // the field's text is wrong and that was said.
    bool repair(EditorField f);
    bool typedHour(const TimeGroup &g);
    void dayExit();
    void everyMinExit();
    void applyControlStates();
    void applyRecursWhichState();
    void showTime(const TimeGroup &g, TDateTime t);
    void showDate(TDateTime date);
    // The time of day in a group of fields, or nothing after the time message.
    std::optional<TDateTime> readTime(const TimeGroup &g);
    std::optional<TDateTime> readDate();
    int thisYear() const;

    // Questions and file choosers: the dialog may not close while one is open.
    void ask(const std::string &text, AlarmEditorHost::Buttons buttons,
             std::function<void(AlarmEditorHost::Answer)> then);
    void chooseFile(AlarmEditorHost::FileKind kind, std::function<void(std::optional<std::string>)> then);

    AlarmTable &m_table;
    const Clock &m_clock;
    AlarmEditorHost &m_host;
    FileState m_file;
    Controls m_c;
    std::optional<EditorField> m_focus;
    std::optional<EditorField> m_typing; // the field a keystroke is changing now
    EditorField m_startTarget = EditorField::STimeHour;
    EditorField m_stopTarget = EditorField::CTimeHour;
    EditorField m_dateTarget = EditorField::AMonth;
    std::size_t m_textAllowance = kTextBytes;
    bool m_activated = false;
    int m_pending = 0;
};
