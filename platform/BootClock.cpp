// CLOCK_BOOTTIME rather than CLOCK_MONOTONIC: the monotonic clock stops while the machine sleeps.
#include "platform/BootClock.h"

#include <ctime>

std::int64_t BootClock::elapsedMsec() const
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}
