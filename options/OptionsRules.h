// The options dialog's small rules: the interval list, the bevel and style texts, the sample's room.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The interval list "1", "5", "10", "15", "30", "60": the entry of a stored interval (none for any other
// value), and the minutes of an entry.
std::optional<int> IntervalIndexOf(std::int16_t howOften);
std::optional<std::int16_t> IntervalMinutesAt(int index);
inline constexpr int kIntervalCount = 6;

// Bevel texts and codes: "None" 0, "Lowered" 1, "Raised" 2. Other texts and codes have none.
std::optional<std::int16_t> BevelCodeOf(std::string_view text);
std::optional<std::string> BevelNameOf(std::int16_t code);

// The style text of a font: "BoldItalic", "Italic", "Bold" or "Regular".
std::string FontStyleNameOf(bool bold, bool italic);

// The sample's inner height, the font height the sample is given: H - 2*B - k*W, with k = 4 when both
// bevels are shown and 2 otherwise, as a 16-bit signed count that may be negative.
std::int16_t SampleInnerHeight(int height, int borderWidth, int bevelWidth, std::int16_t outerBevel,
                               std::int16_t innerBevel);
// A change of the font name sets the sample's font height to its height less 40.
inline constexpr int kFontNameHeightMargin = 40;

// The display kind: which of the sample's controls show and which can be used.
struct DisplayKindState
{
    bool analogVisible = false; // the sample clock covers the sample panel
    bool faceEnabled = false;   // the "Face" colour button
    bool fontEnabled = false;   // the font name and style boxes with their labels
};
DisplayKindState DisplayKindOf(bool digital);

// A spin edit's text as a whole number: an optional sign and decimal digits, blanks around them allowed.
std::optional<int> WholeNumberOf(std::string_view text);
