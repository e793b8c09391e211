// The count-down tick. Once the time is up it stays up: nothing brings the window back from there.
#include "timers/CountDown.h"

#include "timers/TimerText.h"

CountDown::Tick CountDown::Timer1Timer(std::int64_t now)
{
    Tick tick;
    if (!m_timeUp) {
        const std::optional<std::int64_t> set = Fields.duration(tick.error);
        if (!set)
            return tick;
        const std::int64_t left = *set - Run.elapsed(now);
        if (left > 1000) {
            tick.display = durationText(left);
            return tick;
        }
        m_timeUp = true;
        tick.nowUp = true;
    }
    Blink = !Blink;
    tick.display = Blink ? "00:00:00" : "";
    if (AlarmTime < 1)
        AlarmTime = kCycle;
    tick.alarm = AlarmTime > kSoundAbove;
    --AlarmTime;
    return tick;
}
