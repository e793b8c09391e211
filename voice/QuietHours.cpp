// The quiet span of the day and the "HH:MM" texts it is stored as.
#include "voice/QuietHours.h"

#include <cstdio>

bool QuietHours::contains(int minuteOfDay) const
{
    if (!Quiet || From == To)
        return false;
    if (From < To)
        return minuteOfDay >= From && minuteOfDay < To;
    return minuteOfDay >= From || minuteOfDay < To;
}

std::optional<int> ParseClockTime(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    auto digits = [](std::string_view part) -> std::optional<int> {
        int value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const auto hour = digits(text.substr(0, colon));
    const auto minute = digits(text.substr(colon + 1));
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    return *hour * 60 + *minute;
}

std::string ClockTimeText(int minuteOfDay)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 24, minuteOfDay % 60);
    return text;
}
