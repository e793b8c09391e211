// When Timer1 wakes next: a few milliseconds after the next whole second, or after the next whole
// minute when nothing the clock shows changes in between.
#pragma once

#include "common/TDateTime.h"

#include <cstdint>

enum class WakeStep { Second, Minute };

struct TickWake
{
    std::int64_t targetMsec = 0; // the whole second or minute the tick is for (msecNumber)
    int delayMsec = 0;           // from now until a little after it
};

// How long after the whole second or minute the tick runs: never before it.
inline constexpr int kTickDelayMs = 4;

TickWake nextTickWake(TDateTime now, WakeStep step);

// A timer that fired before its second or minute (timers may run a little early) would tick in the
// old one: it is armed again instead. A clock set back by more than that ticks at once.
bool wokeEarly(const TickWake &wake, TDateTime now);
