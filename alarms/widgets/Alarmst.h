// TAlarmSet, the "Alarm Setup" dialog: the alarm editor's controls wired to its rules, working on the
// application's alarm table, so that a saved alarm is used by the clock at once.
#pragma once

#include "alarms/AlarmEditor.h"
#include "alarms/AlarmEditorHost.h"

#include <QDialog>

#include <array>
#include <memory>
#include <vector>

class Clock;
class ErrorSink;
class Profile;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class TSpinButton;
class SpinEdit;
class TPlacement;

// What the alarm editor works with: the application's alarm table, so that a saved alarm is used by
// the clock at once, and the few services the dialog uses.
struct AlarmSetContext
{
    AlarmTable &table;
    const Clock &clock;
    Profile &profile; // "Horavox.ini": the dialog's placement
    ErrorSink &errors;
    AlarmEditor::FileState file; // the alarm file and what went wrong reading it at start-up
};

class TAlarmSet : public QDialog, private AlarmEditorHost
{
    Q_OBJECT

public:
    // Not yet shown; the first show fills it. Window-modal to parent once opened.
    explicit TAlarmSet(const AlarmSetContext &context, QWidget *parent = nullptr);
    ~TAlarmSet() override;

    AlarmEditor &editor() { return m_editor; }
    // Design pixels to screen pixels: the dialog grows with the font's dots per inch.
    double designScale() const { return m_scale; }

    // Every close (OK, the close box, Escape, Return) goes through the close question.
    void done(int result) override;

    QFrame *Panel1 = nullptr;
    QCheckBox *Active = nullptr;
    QCheckBox *StartMin = nullptr;
    QPushButton *Button1 = nullptr;
    QLineEdit *AlarmText = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QFrame *Bevel5 = nullptr;
    QLabel *AlarmWav = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Bevel1 = nullptr;
    QLineEdit *STimeHour = nullptr;
    QLabel *Edit2 = nullptr; // a separator: shown like the parts, never typed into
    QLineEdit *STimeMin = nullptr;
    QLineEdit *STimeAP = nullptr;
    TSpinButton *STimeCtrl = nullptr;
    QCheckBox *CTimeActive = nullptr;
    QFrame *Bevel2 = nullptr;
    QLineEdit *CTimeHour = nullptr;
    QLabel *Edit3 = nullptr; // a separator: shown like the parts, never typed into
    QLineEdit *CtimeMin = nullptr;
    QLineEdit *CTimeAP = nullptr;
    TSpinButton *CTimeCtrl = nullptr;
    QFrame *Panel2 = nullptr;
    QRadioButton *OnceBtn = nullptr;
    QFrame *Bevel4 = nullptr;
    QLineEdit *AMonth = nullptr;
    QLabel *ASep1 = nullptr; // a separator: shown like the parts, never typed into
    QLineEdit *ADay = nullptr;
    QLabel *ASep2 = nullptr; // a separator: shown like the parts, never typed into
    QLineEdit *AYear = nullptr;
    TSpinButton *ADateCtrl = nullptr;
    QLabel *ADayName = nullptr;
    QPushButton *TodayBtn = nullptr;
    QRadioButton *RecursBtn = nullptr;
    QComboBox *RecursWhich = nullptr;
    QComboBox *RecursDay = nullptr;
    QRadioButton *EveryBtn = nullptr;
    SpinEdit *EveryMin = nullptr;
    QComboBox *EveryInterval = nullptr;
    QLabel *Label6 = nullptr;
    QComboBox *EveryDay = nullptr;
    QRadioButton *DailyBtn = nullptr;
    QFrame *Bevel3 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *NextLbl = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *SaveAlarmBtn = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label7 = nullptr;
    QListWidget *AlarmListBox = nullptr;

    // The file filters of the two choosers, as the file dialogs take them.
    static QStringList programFilters();
    static QStringList waveFilters();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // AlarmEditorHost
    void ask(const std::string &text, Buttons buttons, std::function<void(Answer)> then) override;
    void warn(const std::string &text) override;
    void showError(const std::string &text) override;
    void chooseFile(FileKind kind, std::function<void(std::optional<std::string>)> then) override;
    void setFocus(EditorField field) override;
    void selectAll(EditorField field) override;
    void closeDialog() override;

    struct TimeFields
    {
        QLineEdit *&hour;
        QLabel *&separator;
        QLineEdit *&minute;
        QLineEdit *&ampm;
        TSpinButton *&spin;
    };
    void buildUpperPanel();
    void buildTimeFields(TimeFields fields, const std::array<const char *, 5> &names,
                         const std::array<int, 5> &x, const std::array<int, 5> &width, const char *hint);
    void buildKindRows();
    void buildButtonsAndList();
    // The designed black texts, or the palette's text colour where black would not read.
    void keepDesignedBlackReadable();
    void connectControls();
    void setTabOrderAsDesigned();
    QRect design(int x, int y, int w, int h) const;
    QLineEdit *fieldEdit(EditorField field) const;
    QWidget *fieldWidget(EditorField field) const;
    std::optional<EditorField> fieldOf(const QObject *object) const;

    // Runs one rule of the editor, then shows what it changed; an error goes to the error box.
    template <typename Rule> void run(Rule &&rule);
    void showState();
    void writePlacement();

    Profile &m_profile;
    ErrorSink &m_errors;
    AlarmEditor m_editor;
    std::unique_ptr<TPlacement> m_placement;
    double m_scale = 1.0;
    std::array<QWidget *, kEditorFieldCount> m_fields{};
    std::vector<EditorField> m_selectRequests;
    std::optional<EditorField> m_focusField; // the field the rules were last told has the focus
    int m_depth = 0;
    bool m_showing = false;
    bool m_shownOnce = false;
    bool m_placementWritten = false;
};
