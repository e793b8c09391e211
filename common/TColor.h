// Colours as the settings keep them: 0x00BBGGRR, or a negative number naming a system colour.
#pragma once

#include <cstdint>

using TColor = std::int32_t;

// System colour numbers of the original desktop, kept because stored settings name them.
enum SystemColorIndex : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
};

// -(n + 1) names system colour n; it is turned into RGB only when drawing.
constexpr TColor systemColor(int index)
{
    return -(index + 1);
}
constexpr bool isSystemColor(TColor c)
{
    return c < 0;
}
constexpr int systemColorIndex(TColor c)
{
    return -(c + 1);
}

constexpr TColor rgbColor(int r, int g, int b)
{
    return static_cast<TColor>((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}
constexpr int redOf(TColor c)
{
    return c & 0xFF;
}
constexpr int greenOf(TColor c)
{
    return (c >> 8) & 0xFF;
}
constexpr int blueOf(TColor c)
{
    return (c >> 16) & 0xFF;
}
