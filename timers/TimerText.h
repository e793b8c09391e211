// The timers' texts: a duration as "hh:nn:ss", and numbers read from what the user typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Milliseconds as "hh:nn:ss": seconds truncated, two digits each, hours going on past 23 (a count-up
// left running for days shows them all). A negative duration shows as zero.
std::string durationText(std::int64_t msec);

// A whole number as typed into a field: leading blanks, an optional sign, decimal digits, nothing after.
std::optional<long long> readInteger(std::string_view text);
// A rate: blanks around an optional sign, digits with "." as the decimal point whatever the locale
// ("12,50" is not a number), an optional exponent. Infinities and NaN are not numbers here.
std::optional<double> readFloat(std::string_view text);
