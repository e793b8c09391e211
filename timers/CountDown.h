// The count-down timer's rules: start, pause and resume, the tick, and the time-up cycle (the display
// blinks every second, the alarm sounds on five ticks in a row out of every sixty).
#pragma once

#include "timers/TimeFields.h"
#include "timers/TimerRun.h"

#include <cstdint>
#include <optional>
#include <string>

class CountDown
{
public:
    // The start stands one second ahead, and the time counts as up when one second or less is left:
    // so the time is up at the tick that comes the set duration after the start.
    static constexpr std::int64_t kHeadStart = 1000;
    // The alarm counter runs from 60 down; the sound is tried while it is above 55.
    static constexpr int kCycle = 60;
    static constexpr int kSoundAbove = 55;

    CountDown() : Run(kHeadStart) {}

    // StartPauseBtn went down (start or resume) or came up (pause); now from the elapsed-time clock.
    void start(std::int64_t now) { Run.start(now); }
    void pause(std::int64_t now) { Run.pause(now); }
    bool running() const { return Run.running(); }
    bool timeUp() const { return m_timeUp; }

    // One tick of Timer1: what the window is to do.
    struct Tick
    {
        std::optional<std::string> display; // the new text of the display; none keeps it
        bool nowUp = false;                 // the first tick of time up: lock the button and the fields
        bool alarm = false;                 // show the window, bring it to the front, play the sound
        std::optional<std::string> error;   // a field that is not a whole number, reported once
    };
    // The fields are read at every tick, so a change while running moves the target at once.
    Tick Timer1Timer(std::int64_t now);

    TimeFields Fields;
    TimerRun Run;
    // The alarm tick counter; 0 until the time is up.
    int AlarmTime = 0;
    // Whether the blinking display shows the digits now. Each window has its own, so two windows whose
    // time is up both blink.
    bool Blink = false;

private:
    bool m_timeUp = false;
};
