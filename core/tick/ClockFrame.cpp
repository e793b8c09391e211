// Frame scaling and font fitting, as plain arithmetic so they are tested without a window.
#include "core/tick/ClockFrame.h"

#include <algorithm>
#include <cmath>

std::int16_t ScaleFrame(std::int16_t value, std::int16_t height, ScaleRounding rounding,
                        std::int16_t scaleBase)
{
    if (scaleBase == 0)
        return value;
    // The product is a 16-bit integer, as it was computed on the original desktop.
    const auto product = static_cast<std::int16_t>(value * height);
    if (rounding == ScaleRounding::Truncate)
        return static_cast<std::int16_t>(product / scaleBase);
    return static_cast<std::int16_t>(std::nearbyint(static_cast<double>(product) / scaleBase));
}

TextRoom MeasureRoom(int h, int w, int borderWidth, int bevelWidth, bool innerShown, bool outerShown)
{
    const int k = innerShown && outerShown ? 4 : 2;
    TextRoom room;
    room.MaxFontHeight = static_cast<std::int16_t>(h - 2 * borderWidth - k * bevelWidth);
    room.MaxTextWidth = static_cast<std::int16_t>(w - 2 * borderWidth - k * bevelWidth);
    return room;
}

int FitClockFont(FitMode mode, const TextRoom &room, int currentHeight,
                 const std::function<int(int)> &textWidth, const std::function<int(int)> &roughWidth)
{
    // Each height measured exactly costs the toolkit a font of that size, most of a start-up's font work.
    const auto surelyTooWide = [&](int height) {
        return roughWidth && room.MaxTextWidth > 0 &&
               roughWidth(height) > room.MaxTextWidth + std::max(room.MaxTextWidth / 16, 4);
    };
    int height = mode == FitMode::Full ? room.MaxFontHeight : currentHeight;
    height = std::max(height, 1);
    while (height > 1 && (surelyTooWide(height) || textWidth(height) > room.MaxTextWidth))
        height = std::max(height - 5, 1);
    return height;
}
