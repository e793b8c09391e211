// The clock panel's frame and text room: scaling the bevel and border to the panel, and fitting the font.
#pragma once

#include <cstdint>
#include <functional>

enum class ScaleRounding { Truncate, Round };

// value × height / ScaleBase in 16-bit integers: dropping the remainder, or rounding halves to even.
std::int16_t ScaleFrame(std::int16_t value, std::int16_t height, ScaleRounding rounding,
                        std::int16_t scaleBase = 66);

struct TextRoom
{
    std::int16_t MaxFontHeight = 0;
    std::int16_t MaxTextWidth = 0;
};

// The room inside a panel of height h and width w with border width b and bevel width v;
// k = 4 bevel widths when both bevels are shown, else 2.
TextRoom MeasureRoom(int h, int w, int borderWidth, int bevelWidth, bool innerShown, bool outerShown);

enum class FitMode { Full, ShrinkOnly };

// The font height (the character cell height in pixels) for the text: the full form starts from
// MaxFontHeight, the shrink-only form from the current height; the height goes down by 5 while the
// text is wider than MaxTextWidth, and stops at the smallest positive height, 1. roughWidth, where
// given, is a cheap estimate of textWidth, a few percent off at most: a height whose estimate is more
// than a sixteenth (and 4 pixels) over MaxTextWidth is passed over without measuring it.
int FitClockFont(FitMode mode, const TextRoom &room, int currentHeight,
                 const std::function<int(int height)> &textWidth,
                 const std::function<int(int height)> &roughWidth = {});
