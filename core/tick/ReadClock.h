// Reading the clock once: the display text and the values the tick and the alarms compare.
#pragma once

#include "common/TDateTime.h"

#include <cstdint>
#include <string>

struct ClockReading
{
    std::string text;             // "h:mm AM/PM", or "h:mm:ss AM/PM" with seconds
    std::int16_t ClockHour = 12;  // 1..12
    std::int16_t ClockMinute = 0; // 0..59
    TDateTime CurrentMinute = 0.0;
};

ClockReading ReadClock(TDateTime now, bool ShowSec);
