// Keeping a window where it can be seen, as plain arithmetic on rectangles.
#include "placement/ScreenFit.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Fits a window rectangle to a list of screens, with right and bottom edges exclusive.
// fitOnScreens looks for the screen with the largest overlap and then only shrinks the window to
// that screen's size, leaving its top left corner in place even if part of it lies outside. When
// nothing overlaps, the screen nearest to the window's centre is taken and the shrunken window is
// moved fully onto it. An empty screen list or a window without area returns the rectangle
// unchanged.
bool meets(const ScreenRect &a, const ScreenRect &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::int64_t overlap(const ScreenRect &a, const ScreenRect &b)
{
    const std::int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const std::int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// How far the rectangle's centre is from the screen (0 inside it), squared.
std::int64_t distance(const ScreenRect &window, const ScreenRect &screen)
{
    const std::int64_t cx = (std::int64_t{window.left} + window.right) / 2;
    const std::int64_t cy = (std::int64_t{window.top} + window.bottom) / 2;
    // The + 1 matches the exclusive edge: on a screen from 0 to 1920, centre 1919 gives 0 and 1920
    // gives 1.
    const std::int64_t dx =
        cx < screen.left ? screen.left - cx : (cx >= screen.right ? cx - screen.right + 1 : 0);
    const std::int64_t dy =
        cy < screen.top ? screen.top - cy : (cy >= screen.bottom ? cy - screen.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

ScreenRect limitedTo(ScreenRect window, const ScreenRect &screen)
{
    window.right = window.left + std::min(window.width(), screen.width());
    window.bottom = window.top + std::min(window.height(), screen.height());
    return window;
}

} // namespace

ScreenRect fitOnScreens(const ScreenRect &window, const std::vector<ScreenRect> &screens)
{
    if (screens.empty() || window.width() <= 0 || window.height() <= 0)
        return window;
    // The screen that shows most of it.
    const ScreenRect *best = nullptr;
    std::int64_t most = 0;
    for (const ScreenRect &screen : screens) {
        if (meets(window, screen) && overlap(window, screen) > most) {
            most = overlap(window, screen);
            best = &screen;
        }
    }
    if (best)
        return limitedTo(window, *best);

    const ScreenRect *nearest = &screens.front();
    for (const ScreenRect &screen : screens) {
        if (distance(window, screen) < distance(window, *nearest))
            nearest = &screen;
    }
    ScreenRect moved = limitedTo(window, *nearest);
    const int w = moved.width(), h = moved.height();
    // The window was shrunk first, which keeps the upper bound from falling below the lower one,
    // as std::clamp requires. A window from 2000 to 2400 lands at 1520 to 1920 on a screen from 0
    // to 1920.
    moved.left = std::clamp(moved.left, nearest->left, nearest->right - w);
    moved.top = std::clamp(moved.top, nearest->top, nearest->bottom - h);
    moved.right = moved.left + w;
    moved.bottom = moved.top + h;
    return moved;
}
