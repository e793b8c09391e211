// TTimerDown: the count-down timer window. Its rules are in CountDown and TimeFields; this shows them
// and forwards the fields' keys, focus changes and edits to them.
#include "timers/widgets/Timedown.h"

#include "controls/widgets/AccessibleSpin.h"
#include "controls/widgets/SpinButton.h"
#include "platform/ElapsedClock.h"
#include "platform/ErrorSink.h"
#include "platform/Sound.h"
#include "platform/SoundFormats.h"
#include "platform/help/HelpContext.h"
#include "platform/help/HelpTopics.h"
#include "timers/widgets/BeatTimer.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

TTimerDown::TTimerDown(const TimerContext &context)
    : TimerWindow(context, QStringLiteral("TimerDown"), QStringLiteral("Down"), QSize(186, 85),
                  HelpTopics::kTimerDownHelp)
{
    TimeLeft = displayPanel(QStringLiteral("TimeLeft"), QRect(4, 4, 178, 36));

    EditPanel = new QFrame(this);
    EditPanel->setObjectName(QStringLiteral("EditPanel"));
    EditPanel->setGeometry(m_design.rect(4, 43, 82, 22));
    EditPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    EditPanel->setAutoFillBackground(true);
    EditPanel->setBackgroundRole(QPalette::Base);
    HelpContext::set(EditPanel, HelpTopics::kTimerDownFieldHelp);

    EditHour = timeField(QStringLiteral("EditHour"), QStringLiteral("Set hours"), 4);
    Edit3 = separator(QStringLiteral("Edit3"), 22);
    EditMin = timeField(QStringLiteral("EditMin"), QStringLiteral("Set minutes"), 27);
    Edit5 = separator(QStringLiteral("Edit5"), 45);
    EditSec = timeField(QStringLiteral("EditSec"), QStringLiteral("Set seconds"), 50);

    SpinTime = new TSpinButton(EditPanel);
    SpinTime->setObjectName(QStringLiteral("SpinTime"));
    SpinTime->setGeometry(m_design.rect(69, 2, 11, 18));
    setHint(SpinTime, QStringLiteral("Set timer time"));
    SpinTime->upButton()->setToolTip(SpinTime->toolTip());
    SpinTime->downButton()->setToolTip(SpinTime->toolTip());
    SpinTime->upButton()->setAccessibleName(QStringLiteral("Set timer time up"));
    SpinTime->downButton()->setAccessibleName(QStringLiteral("Set timer time down"));
    HelpContext::set(SpinTime, HelpTopics::kTimerDownFieldHelp);
    connect(SpinTime, &TSpinButton::upClick, this, &TTimerDown::SpinTimeUpClick);
    connect(SpinTime, &TSpinButton::downClick, this, &TTimerDown::SpinTimeDownClick);

    StartPauseBtn = speedButton(this, QStringLiteral("StartPauseBtn"), TimerPicture::RunPause,
                                QStringLiteral("Start timer"), QRect(88, 43, 23, 22), Toggle::Yes);
    // Until a wave is chosen the button has no file to name.
    SpeedButton1 = speedButton(this, QStringLiteral("SpeedButton1"), TimerPicture::Wave,
                               QStringLiteral("Choose the alarm wave"), QRect(112, 43, 23, 22));
    // The wave file dialog is made when it is asked for and let go when it closes: each one holds a
    // file system model with a thread of its own.

    connect(Timer1, &BeatTimer::timeout, this, &TTimerDown::Timer1Timer);
    connect(StartPauseBtn, &QToolButton::clicked, this, &TTimerDown::StartPauseBtnClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TTimerDown::SpeedButton1Click);

    setTabOrder(EditHour, EditMin);
    setTabOrder(EditMin, EditSec);
    setTabOrder(EditSec, StartPauseBtn);
    setTabOrder(StartPauseBtn, SpeedButton1);
    setTabOrder(SpeedButton1, SpeedButton3);
    setTabOrder(SpeedButton3, SpeedButton4);
    setTabOrder(SpeedButton4, Edit1);
    // The window opens in the hours.
    EditHour->setFocus();
}

QLineEdit *TTimerDown::timeField(const QString &name, const QString &hint, int x)
{
    auto *edit = new QLineEdit(QStringLiteral("00"), EditPanel);
    edit->setObjectName(name);
    edit->setGeometry(m_design.rect(x, 3, 18, 16));
    edit->setFrame(false);
    edit->setMaxLength(2);
    edit->setAlignment(Qt::AlignCenter);
    edit->setTextMargins(0, 0, 0, 0);
    setHint(edit, hint);
    HelpContext::set(edit, HelpTopics::kTimerDownFieldHelp);
    // Up and Down step it: a screen reader reads it as a spin button and says each new value.
    AccessibleSpin::mark(edit, 0, name == QStringLiteral("EditHour") ? 23 : 59);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString &text) {
        showFields(m_state.Fields.edited(*fieldOf(edit), text.toStdString()));
    });
    return edit;
}

QLineEdit *TTimerDown::separator(const QString &name, int x)
{
    auto *edit = new QLineEdit(QStringLiteral(":"), EditPanel);
    edit->setObjectName(name);
    edit->setGeometry(m_design.rect(x, 3, 5, 16));
    edit->setFrame(false);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignCenter);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setAccessibleName(QStringLiteral(":"));
    return edit;
}

QStringList TTimerDown::waveFilters()
{
    QStringList patterns;
    for (const std::string &extension : soundFileExtensions())
        patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    return {QStringLiteral("Wave files (*.wav)"), QStringLiteral("Sound files (%1)").arg(patterns.join(' ')),
            QStringLiteral("All files (*)")};
}

std::optional<TimeField> TTimerDown::fieldOf(const QObject *widget) const
{
    if (widget == EditHour)
        return TimeField::Hour;
    if (widget == EditMin)
        return TimeField::Minute;
    if (widget == EditSec)
        return TimeField::Second;
    return std::nullopt;
}

QLineEdit *TTimerDown::fieldEdit(TimeField field) const
{
    switch (field) {
    case TimeField::Hour:
        return EditHour;
    case TimeField::Minute:
        return EditMin;
    case TimeField::Second:
        break;
    }
    return EditSec;
}

void TTimerDown::showFields(const TimeFields::Error &error)
{
    for (TimeField field : {TimeField::Hour, TimeField::Minute, TimeField::Second}) {
        QLineEdit *edit = fieldEdit(field);
        const QString text = QString::fromStdString(m_state.Fields.text(field));
        if (edit->text() != text)
            edit->setText(text);
    }
    if (error)
        m_context.errors.reportError(*error);
}

bool TTimerDown::eventFilter(QObject *watched, QEvent *event)
{
    const std::optional<TimeField> field = fieldOf(watched);
    if (!field)
        return TimerWindow::eventFilter(watched, event);
    auto *edit = static_cast<QLineEdit *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            break;
        const TimeFields::Error error =
            key == Qt::Key_Up ? m_state.Fields.up(*field) : m_state.Fields.down(*field);
        showFields(std::nullopt);
        edit->selectAll();
        if (error)
            m_context.errors.reportError(*error);
        return true;
    }
    case QEvent::FocusIn: {
        // Coming back to the window (after an error box, say) to the field that had the focus is no
        // new entering of it.
        if (m_state.Fields.focused() == field)
            break;
        m_state.Fields.enter(*field);
        // After the edit's own focus handling, which places the cursor.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        break;
    }
    case QEvent::FocusOut: {
        // Only a move to another control of the window leaves the field; while another window is
        // active the field keeps its place as the window's focused control.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        showFields(m_state.Fields.exit(*field));
        break;
    }
    default:
        break;
    }
    return TimerWindow::eventFilter(watched, event);
}

void TTimerDown::FormShow()
{
    // StartTime one second ahead, PauseTime and AlarmTime 0; the fields keep "00", the display "00:00:00".
    m_state.Run = TimerRun(CountDown::kHeadStart);
    m_state.AlarmTime = 0;
}

void TTimerDown::SpinTimeUpClick()
{
    showFields(m_state.Fields.spinUp());
}

void TTimerDown::SpinTimeDownClick()
{
    showFields(m_state.Fields.spinDown());
}

void TTimerDown::StartPauseBtnClick()
{
    const std::int64_t now = m_context.elapsed.elapsedMsec();
    if (StartPauseBtn->isChecked()) {
        m_state.start(now);
        setHint(StartPauseBtn, QStringLiteral("Pause timer"));
        Timer1->start();
    } else {
        m_state.pause(now);
        setHint(StartPauseBtn, QStringLiteral("Start timer"));
        Timer1->stop();
    }
}

void TTimerDown::Timer1Timer()
{
    const CountDown::Tick tick = m_state.Timer1Timer(m_context.elapsed.elapsedMsec());
    if (tick.nowUp) {
        StartPauseBtn->setChecked(false);
        StartPauseBtn->setEnabled(false);
        EditPanel->setEnabled(false);
    }
    if (tick.display)
        TimeLeft->showText(QString::fromStdString(*tick.display));
    if (tick.alarm) {
        bringToFront();
        // Never cuts off a sound that plays; a wave that cannot be played sounds the default sound.
        m_context.sound.sndPlaySound(m_alarmWav, Sound::SND_ASYNC | Sound::SND_NOSTOP);
    }
    if (tick.error)
        m_context.errors.reportError(*tick.error);
}

void TTimerDown::SpeedButton1Click()
{
    if (OpenDialog1) {
        OpenDialog1->raise();
        return;
    }
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setNameFilters(waveFilters());
    OpenDialog1->setWindowModality(Qt::WindowModal);
    // It opens where the last one was left.
    if (!m_dialogFolder.isEmpty())
        OpenDialog1->setDirectory(m_dialogFolder);
    if (!m_alarmWav.empty())
        OpenDialog1->selectFile(QString::fromStdString(m_alarmWav));
    connect(OpenDialog1, &QFileDialog::fileSelected, this, &TTimerDown::alarmWavChosen);
    connect(OpenDialog1, &QDialog::finished, this, [this] {
        // The file name's completion list can outlive the dialog when Return accepts a typed name;
        // left open, it would keep the keyboard from the window.
        for (QCompleter *completer : OpenDialog1->findChildren<QCompleter *>())
            if (completer->popup())
                completer->popup()->hide();
        m_dialogFolder = OpenDialog1->directory().absolutePath();
        OpenDialog1->deleteLater();
        OpenDialog1 = nullptr;
    });
    OpenDialog1->open();
}

void TTimerDown::alarmWavChosen(const QString &path)
{
    if (path.isEmpty())
        return;
    m_alarmWav = path.toStdString();
    setHint(SpeedButton1, QFileInfo(path).fileName());
}

void TTimerDown::closeEvent(QCloseEvent *event)
{
    // Closing is never refused, from "Finished" or from the system menu: one beep, and the timer goes.
    m_context.sound.MessageBeep(0);
    TimerWindow::closeEvent(event);
}
