// The alarm work of a minute check, as the clock tick calls it: the start-up, stop and fire passes.
#pragma once

#include "common/TDateTime.h"

#include <optional>

struct MinuteCheck
{
    TDateTime CurrentMinute = 0.0;           // this tick's whole minute
    bool startupPass = false;                // the first minute check since start-up
    std::optional<TDateTime> previousMinute; // CurrentMinute of the last minute check; none at the first
};

class TickAlarms
{
public:
    virtual ~TickAlarms() = default;
    virtual void minuteCheck(const MinuteCheck &check) = 0;
};
