// Keeping a window where it can be seen: a stored place off every screen is brought back onto one.
#pragma once

#include <vector>

// A rectangle in screen pixels; right and bottom are one past the last pixel.
struct ScreenRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const ScreenRect &) const = default;
};

// The place a window gets on the screens there are now (their available areas). A window that shows
// at least part of itself on a screen stays where it is (left of or above the screen too), but is no
// larger than that screen; one that meets no screen (stored on a monitor since unplugged, or at a
// larger scale) is moved onto the nearest screen, inside it, and limited to its size. With no screens
// the rectangle is kept as it is.
ScreenRect fitOnScreens(const ScreenRect &window, const std::vector<ScreenRect> &screens);
