// The real clock: the C library's local time, so that a preloaded time library can set it in tests.
#pragma once

#include "platform/Clock.h"

#include <ctime>

class SystemClock : public Clock
{
public:
    TDateTime Now() const override;

    // A moment of the system clock (seconds since 1970, UTC) as local time in the zone TZ names.
    static TDateTime localTime(time_t seconds, int msec);
};
