// The one source of the current time; tests hand in a fake.
#pragma once

#include "common/TDateTime.h"

class Clock
{
public:
    virtual ~Clock() = default;
    // Local date and time, with milliseconds.
    virtual TDateTime Now() const = 0;
};
