// The count-up timer's rules: run, pause and resume, the tick, and money mode with its rate list.
#pragma once

#include "timers/ReportOnce.h"
#include "timers/TimerRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CountUp
{
public:
    enum class Money { Off, On };

    // RunPauseBtn went down (start or resume) or came up (pause); now from the elapsed-time clock.
    void start(std::int64_t now) { Run.start(now); }
    void pause(std::int64_t now) { Run.pause(now); }
    bool running() const { return Run.running(); }

    // One tick while running: FiguredTime := the elapsed time; the display shows the amount when money
    // mode is on and the rate is a number other than 0, else the elapsed time. A rate that is not a
    // number leaves the display as it is (display empty) and gives its error once (error), not every
    // second.
    struct Shown
    {
        std::optional<std::string> display;
        std::optional<std::string> error;
    };
    Shown Timer1Timer(std::int64_t now, Money money, const std::string &rate);

    // MoneyBtn went down. rate: the box's text; rateFile: the path of "Timeup.Rec".
    struct MoneyOn
    {
        std::string rate;                   // the box's text: an empty or blank rate becomes "0"
        std::optional<std::string> display; // the amount of the last tick; none: money mode is refused
        std::vector<std::string> rates;     // the list to offer now; empty: keep the one offered
        std::vector<std::string> errors;    // for the error box
    };
    MoneyOn moneyOn(const std::string &rate, const std::string &rateFile);
    // MoneyBtn came up: the elapsed time of the last tick.
    std::string moneyOff() const;

    TimerRun Run;
    // The elapsed time at the latest tick, in milliseconds.
    std::int64_t FiguredTime = 0;

private:
    ReportOnce m_rateError;
};
