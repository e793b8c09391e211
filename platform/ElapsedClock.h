// Time that passes, for measuring how long something took: the time of day is no use for that.
#pragma once

#include <cstdint>

class ElapsedClock
{
public:
    virtual ~ElapsedClock() = default;
    // Milliseconds from a fixed, arbitrary origin. The count goes on while the machine sleeps and is
    // not moved when the system clock is set or the local time changes (midnight, daylight saving).
    virtual std::int64_t elapsedMsec() const = 0;
};
