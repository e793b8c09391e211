// TTimerUp: the count-up timer window, "Up". It counts the time that passes while it runs and can show
// what that time costs at an hourly rate; the last ten rates are kept in "Timeup.Rec".
#pragma once

#include "timers/CountUp.h"
#include "timers/widgets/TimerWindow.h"

class QComboBox;

class TTimerUp : public TimerWindow
{
    Q_OBJECT

public:
    // A new, independent timer; a window of its own without a parent, freed when closed.
    explicit TTimerUp(const TimerContext &context);

    void FormShow() override;
    void RunPauseBtnClick();
    void Timer1Timer();
    void MoneyBtnClick();

    QComboBox *MoneyBox = nullptr;
    QToolButton *MoneyBtn = nullptr;
    QToolButton *RunPauseBtn = nullptr;
    TimerDisplay *Elapsed = nullptr;

    const CountUp &state() const { return m_state; }

private:
    void setRates(const std::vector<std::string> &rates);
    void report(const std::vector<std::string> &errors);

    CountUp m_state;
};
