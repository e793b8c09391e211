// The options dialog's small rules, without a widget.
#include "options/OptionsRules.h"

#include "core/tick/ClockFrame.h"

#include <array>
#include <climits>

namespace {

// Translates between what the options dialog shows and the numbers the settings hold, keeping no
// state. Intervals and bevels are each one table searched in both directions, so an entry's
// position is its list index or its bevel code, and reordering a table would change what those
// numbers mean. Input with no match comes back as an empty optional, which lets OptionsWorkingCopy
// leave the setting alone.
constexpr std::array<std::int16_t, kIntervalCount> kIntervals = {1, 5, 10, 15, 30, 60};
constexpr std::array<const char *, 3> kBevelNames = {"None", "Lowered", "Raised"};

} // namespace

std::optional<int> IntervalIndexOf(std::int16_t howOften)
{
    for (int i = 0; i < kIntervalCount; ++i) {
        if (kIntervals[static_cast<std::size_t>(i)] == howOften)
            return i;
    }
    return std::nullopt;
}

std::optional<std::int16_t> IntervalMinutesAt(int index)
{
    if (index < 0 || index >= kIntervalCount)
        return std::nullopt;
    return kIntervals[static_cast<std::size_t>(index)];
}

std::optional<std::int16_t> BevelCodeOf(std::string_view text)
{
    for (std::size_t code = 0; code < kBevelNames.size(); ++code) {
        if (text == kBevelNames[code])
            return static_cast<std::int16_t>(code);
    }
    return std::nullopt;
}

std::optional<std::string> BevelNameOf(std::int16_t code)
{
    if (code < 0 || code >= static_cast<int>(kBevelNames.size()))
        return std::nullopt;
    return std::string(kBevelNames[static_cast<std::size_t>(code)]);
}

std::string FontStyleNameOf(bool bold, bool italic)
{
    if (bold && italic)
        return "BoldItalic";
    if (italic)
        return "Italic";
    if (bold)
        return "Bold";
    return "Regular";
}

// A bevel counts as shown for any non-zero code, lowered and raised alike. Height 69, border 2,
// bevel width 1 and both bevels give 69 - 4 - 4 = 61.
std::int16_t SampleInnerHeight(int height, int borderWidth, int bevelWidth, std::int16_t outerBevel,
                               std::int16_t innerBevel)
{
    // The room the main window measures for its text, on the sample's unscaled widths.
    return MeasureRoom(height, 0, borderWidth, bevelWidth, innerBevel != 0, outerBevel != 0).MaxFontHeight;
}

DisplayKindState DisplayKindOf(bool digital)
{
    return DisplayKindState{!digital, !digital, digital};
}

std::optional<int> WholeNumberOf(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign is already off, so ten digits are allowed: enough for INT_MAX, too few to overflow
    // the long long. Leading zeros count too.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    // 2147483648 has ten digits but is refused here, while -2147483648 passes.
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}
