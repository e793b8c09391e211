// The amount and its text, rounded as the program has always rounded them.
#include "timers/MoneyAmount.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The six-byte real: a 39-bit fraction behind a hidden bit, an 8-bit exponent (about 2.9e-39 to 1.7e38).
long double toReal48(long double value)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    int exponent = 0;
    const long double fraction = std::frexp(value, &exponent);
    if (exponent > 127 || exponent < -128)
        return value; // outside its range: the value as it is rather than nothing
    return std::ldexp(std::round(std::ldexp(fraction, 40)), exponent - 40);
}

// Adds one to the last digit of a string of decimal digits, carrying to the left.
void incrementDigits(std::string &digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

double moneyAmount(double rate, std::int64_t elapsedMsec)
{
    const std::int64_t seconds = elapsedMsec > 0 ? elapsedMsec / 1000 : 0;
    const long double hours = static_cast<long double>(seconds / 3600);
    const long double minutes = static_cast<long double>(seconds / 60 % 60);
    const long double secs = static_cast<long double>(seconds % 60);
    const long double amount =
        static_cast<long double>(rate) * (hours + minutes * 0.016667L + secs * 0.0002777L);
    return static_cast<double>(toReal48(amount));
}

std::string moneyText(double amount)
{
    if (std::isnan(amount))
        return "NAN";
    if (std::isinf(amount))
        return amount < 0 ? "-INF" : "INF";
    // 18 significant digits: d.ddddddddddddddddde±x
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", static_cast<long double>(std::fabs(amount)));
    const std::string_view text(buf);
    const std::size_t e = text.find('e');
    std::string digits;
    // The decimal point is the locale's: only the digits are taken.
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    const int exponent = std::atoi(buf + e + 1);
    // Digits up to the hundredths: exponent + 1 before the point, two after.
    const long kept = exponent + 3;
    std::string cents;
    bool roundUp = false;
    if (kept <= 0) {
        roundUp = kept == 0 && digits[0] >= '5';
    } else if (static_cast<std::size_t>(kept) < digits.size()) {
        cents = digits.substr(0, static_cast<std::size_t>(kept));
        roundUp = digits[static_cast<std::size_t>(kept)] >= '5';
    } else {
        cents = digits + std::string(static_cast<std::size_t>(kept) - digits.size(), '0');
    }
    if (cents.empty())
        cents = "0";
    if (roundUp)
        incrementDigits(cents);
    while (cents.size() > 1 && cents.front() == '0')
        cents.erase(cents.begin());
    if (cents.size() < 3)
        cents.insert(0, 3 - cents.size(), '0');
    const bool negative = amount < 0 && cents != "000";
    return std::string(negative ? "-$" : "$") + cents.substr(0, cents.size() - 2) + "." +
           cents.substr(cents.size() - 2);
}
