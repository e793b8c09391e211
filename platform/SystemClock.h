// The real clock: the C library's local time, so that a preloaded time library can set it in tests.
#pragma once

#include "platform/Clock.h"

class SystemClock : public Clock
{
public:
    TDateTime Now() const override;
};
