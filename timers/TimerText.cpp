// Number reading that does not depend on the locale, and the duration text.
#include "timers/TimerText.h"

#include <charconv>
#include <cstdio>

namespace {

// Turns milliseconds into a clock text and typed text into numbers. Both readers take the sign off
// themselves, require an acceptable first character, let std::from_chars convert the rest and
// accept the result only if it used up the whole text. Failure is an empty optional, never an
// exception.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Strips spaces only, not tabs; the result is a view into the caller's text.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string durationText(std::int64_t msec)
{
    // 3,725,999 ms gives 3725 whole seconds, shown as "01:02:05".
    const std::int64_t total = msec > 0 ? msec / 1000 : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02d:%02d", static_cast<long long>(total / 3600),
                  static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
    return buf;
}

std::optional<long long> readInteger(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars accepts a minus of its own, so without this check "--5" would pass.
    if (text.empty() || !isDigit(text.front()))
        return std::nullopt;
    long long value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Refuses numbers too large for long long as well as trailing characters, even a blank: "5 "
    // is not a number here.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> readFloat(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit or a decimal point first: from_chars would also take "inf", "nan" and their like.
    if (text.empty() || !(isDigit(text.front()) || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // A lone "." passes the check above and is refused here.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return negative ? -value : value;
}
