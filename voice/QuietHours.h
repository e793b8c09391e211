// Quiet hours: a span of the day, which may run over midnight, without interval announcements.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct QuietHours
{
    static constexpr int kDefaultFrom = 22 * 60;
    static constexpr int kDefaultTo = 7 * 60;

    bool Quiet = false;
    int From = kDefaultFrom; // minutes after midnight, 0..1439: the first quiet minute
    int To = kDefaultTo;     // the first minute that speaks again

    // Whether the minute of the day (0..1439) is quiet: from From up to, not including, To, over
    // midnight when To comes before From. From equal to To is no span at all.
    bool contains(int minuteOfDay) const;

    bool operator==(const QuietHours &) const = default;
};

// "HH:MM" on the 24-hour dial (one or two digits for the hour, two for the minutes) as minutes after
// midnight; nothing for any other text.
std::optional<int> ParseClockTime(std::string_view text);
// Minutes after midnight as "HH:MM".
std::string ClockTimeText(int minuteOfDay);
