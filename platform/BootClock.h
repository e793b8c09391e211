// The real elapsed-time clock: CLOCK_BOOTTIME, which counts suspend and ignores clock changes.
#pragma once

#include "platform/ElapsedClock.h"

class BootClock : public ElapsedClock
{
public:
    std::int64_t elapsedMsec() const override;
};
