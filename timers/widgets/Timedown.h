// TTimerDown: the count-down timer window, "Down". The user sets a duration in three fields, starts it
// and sees the time left; when it is up the window locks its fields, blinks "00:00:00" and sounds the
// alarm wave on five seconds of every minute until it is closed.
#pragma once

#include "timers/CountDown.h"
#include "timers/widgets/TimerWindow.h"

#include <QString>
#include <array>

#include <string>

class QFileDialog;
class QFrame;
class TSpinButton;

class TTimerDown : public TimerWindow
{
    Q_OBJECT

public:
    // A new, independent timer; a window of its own without a parent, freed when closed.
    explicit TTimerDown(const TimerContext &context);

    void FormShow() override;
    void StartPauseBtnClick();
    void Timer1Timer();
    void SpeedButton1Click();
    void SpinTimeUpClick();
    void SpinTimeDownClick();
    // OpenDialog1 was closed with a file: the alarm wave, its whole path kept.
    void alarmWavChosen(const QString &path);

    QLineEdit *EditHour = nullptr;
    QLineEdit *EditMin = nullptr;
    QLineEdit *EditSec = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit5 = nullptr;
    TSpinButton *SpinTime = nullptr;
    QFrame *EditPanel = nullptr;
    QToolButton *StartPauseBtn = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    TimerDisplay *TimeLeft = nullptr;
    // Only while the user chooses a wave.
    QFileDialog *OpenDialog1 = nullptr;

    // The alarm wave's path; empty until one is chosen, which sounds the default sound.
    const std::string &AlarmWav() const { return m_alarmWav; }
    const CountDown &state() const { return m_state; }

    // The file types the open dialog offers.
    static QStringList waveFilters();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *timeField(const QString &name, const QString &hint, int x);
    QLineEdit *separator(const QString &name, int x);
    // The field a widget is, if it is one of the three.
    std::optional<TimeField> fieldOf(const QObject *widget) const;
    QLineEdit *fieldEdit(TimeField field) const;
    // Puts the rules' texts into the three edits and shows the rules' error, if any.
    void showFields(const TimeFields::Error &error);

    CountDown m_state;
    std::string m_alarmWav;
    QString m_dialogFolder; // where the last wave file dialog was left
};
