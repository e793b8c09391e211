// When Timer1 wakes next, as plain arithmetic on whole milliseconds.
#include "core/tick/TickSchedule.h"

TickWake nextTickWake(TDateTime now, WakeStep step)
{
    const std::int64_t nowMs = msecNumber(now);
    const std::int64_t unit = step == WakeStep::Second ? 1000 : 60'000;
    TickWake wake;
    wake.targetMsec = (floorDiv(nowMs, unit) + 1) * unit;
    wake.delayMsec = static_cast<int>(wake.targetMsec - nowMs + kTickDelayMs);
    return wake;
}

bool wokeEarly(const TickWake &wake, TDateTime now)
{
    const std::int64_t early = wake.targetMsec - msecNumber(now);
    return early > 0 && early < 1000;
}
