// The time of day as words, in the languages the clock knows, for a speech service to say.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class TimePhrases
{
public:
    // Whether the table has the language (the primary part of the code decides).
    static bool knows(std::string_view language);

    // The time hour:minute (hour 0..23, minute 0..59) as the language says it, in the 12- or 24-hour
    // form the language uses for the time of day; nothing for a language the table does not know.
    // English says it as the recorded clips do ("seven oh five", "twelve o'clock").
    static std::optional<std::string> phrase(std::string_view language, int hour, int minute);
};
