// Local time read through the C library (clock_gettime and localtime_r), never a raw system call.
#include "platform/SystemClock.h"

#include <ctime>

TDateTime SystemClock::Now() const
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return localTime(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1'000'000));
}

TDateTime SystemClock::localTime(time_t seconds, int msec)
{
    std::tm local{};
    localtime_r(&seconds, &local);
    return encodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec, msec);
}
