// Start, pause and resume of a timer: each resume moves the start on by the pause, so paused time
// does not count.
#pragma once

#include <cstdint>

// The times are milliseconds of the elapsed-time clock, never times of day: a run may cross midnight,
// a daylight-saving change or a suspend of the machine and still count the time that really passed.
class TimerRun
{
public:
    // startTime: where the start stands before the first run (the count-down starts one second ahead).
    explicit TimerRun(std::int64_t startTime = 0) : StartTime(startTime) {}

    // The run button went down. At the first start PauseTime is 0, so the start becomes now (plus the
    // head start); at a resume it moves on by the length of the pause.
    void start(std::int64_t now)
    {
        StartTime = now - PauseTime + StartTime;
        m_running = true;
    }
    // The run button came up.
    void pause(std::int64_t now)
    {
        PauseTime = now;
        m_running = false;
    }
    bool running() const { return m_running; }
    std::int64_t elapsed(std::int64_t now) const { return now - StartTime; }

    std::int64_t StartTime;
    std::int64_t PauseTime = 0;

private:
    bool m_running = false;
};
