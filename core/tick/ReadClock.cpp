// The clock reading: hour on the 12-hour dial, and the current minute with the seconds dropped.
#include "core/tick/ReadClock.h"

#include "common/TimeText.h"

ClockReading ReadClock(TDateTime now, bool ShowSec)
{
    ClockReading r;
    const TimeParts t = decodeTime(now);
    r.ClockMinute = static_cast<std::int16_t>(t.minute);
    int hour = t.hour;
    if (hour > 12)
        hour -= 12;
    if (hour == 0)
        hour = 12;
    r.ClockHour = static_cast<std::int16_t>(hour);
    r.text = FormatDateTime(ShowSec ? kTimeFormatSeconds : kTimeFormat, now);
    r.CurrentMinute = dateOf(now) + encodeTime(t.hour, t.minute);
    return r;
}
