// The balloon's size, its place beside the cursor and the outline of its body and pointer.
#include "controls/BalloonGeometry.h"

#include <algorithm>

namespace {

// The room a balloon takes around its text: the pointer's 15 pixels beside the body, the text's inset
// of 10 on either side, and the shadow.
int sideRoom(int shadowDepth)
{
    return shadowDepth + 35;
}

// Above and below the text: the pointer's 19 pixels, the inset of 10 on either side, one pixel of the
// outline and the shadow.
int heightRoom(int shadowDepth)
{
    return shadowDepth + 40;
}

// The body stands 15 pixels to the side of the pointer's tip and 19 above or below it; the text keeps
// 10 pixels from the body's edges.
constexpr int kPointerBeside = 15;
constexpr int kPointerBelow = 19;
constexpr int kTextInset = 10;

BalloonRect moved(BalloonRect r, int dx, int dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

BalloonPoint plus(BalloonPoint p, int dx, int dy)
{
    return {p.x + dx, p.y + dy};
}

} // namespace

int clampShadowDepth(int depth)
{
    return std::clamp(depth, kMinShadowDepth, kMaxShadowDepth);
}

int balloonWidthLimit(int maxWidth, int screenWidth)
{
    const int m = std::min(maxWidth, screenWidth);
    return m >= 0 ? m : screenWidth / -m;
}

int balloonWrapWidth(int cursorX, const BalloonScreen &screen, int widthLimit, int shadowDepth)
{
    const int c = cursorX - screen.left;
    const int room = std::max(c, screen.width - c);
    const int limit = std::min(widthLimit, room);
    return std::max(1, limit - sideRoom(shadowDepth));
}

BalloonSize balloonSize(int textWidth, int textHeight, int shadowDepth)
{
    int width = textWidth + sideRoom(shadowDepth);
    if (width < kBalloonMinWidth)
        width = kBalloonMinWidth;
    return {width, textHeight + heightRoom(shadowDepth)};
}

BalloonPoint balloonOrigin(TBalloonPosition corner, BalloonSize size, BalloonPoint cursor)
{
    switch (corner) {
    case bpAboveLeft:
        return {cursor.x - size.width, cursor.y - size.height};
    case bpAboveRight:
        return {cursor.x, cursor.y - size.height};
    case bpBelowLeft:
        return {cursor.x - size.width, cursor.y};
    case bpBelowRight:
        break;
    }
    // Clear of the cursor's own pixel.
    return {cursor.x + 1, cursor.y + 1};
}

BalloonPlacement placeBalloon(TBalloonPosition preferred, BalloonSize size, BalloonPoint cursor,
                              const BalloonScreen &screen)
{
    const BalloonPoint o = balloonOrigin(preferred, size, cursor);
    int below = (preferred >> 1) & 1;
    int right = preferred & 1;
    // Each pair is tested on the preferred place; the second test of a pair wins, so a balloon taller
    // than the screen ends up below the cursor.
    if (o.y + size.height > screen.top + screen.height)
        below = 0;
    if (o.y < screen.top)
        below = 1;
    if (o.x + size.width > screen.left + screen.width)
        right = 0;
    if (o.x < screen.left)
        right = 1;
    const auto corner = static_cast<TBalloonPosition>(2 * below + right);
    if (corner == preferred)
        return {corner, o};
    return {corner, balloonOrigin(corner, size, cursor)};
}

BalloonShapeGeometry balloonShapeGeometry(BalloonSize size, int shadowDepth, TBalloonPosition corner)
{
    const int w = size.width;
    const int h = size.height;
    const int s = shadowDepth;
    BalloonShapeGeometry g;
    const BalloonRect body{0, 0, w - s - kPointerBeside, h - s - kPointerBelow};
    const bool right = (corner & 1) != 0;
    const bool below = (corner & 2) != 0;
    g.body = moved(body, right ? kPointerBeside : 0, below ? kPointerBelow : 0);
    const BalloonRect &b = g.body;
    BalloonPoint p0;
    BalloonPoint p1;
    BalloonPoint p2;
    switch (corner) {
    case bpAboveLeft:
        p0 = {w - s, h - s};
        p1 = plus(p0, -21, -20);
        p2 = plus(p0, -41, -20);
        g.join = {p2.x + 2, b.bottom - 1, p1.x - 1, b.bottom + 1};
        break;
    case bpAboveRight:
        p0 = {0, h - s};
        p1 = plus(p0, 21, -20);
        p2 = plus(p0, 41, -20);
        g.join = {p1.x + 1, b.bottom - 1, p2.x - 1, b.bottom + 1};
        break;
    case bpBelowLeft:
        p0 = {w - s, 0};
        p1 = plus(p0, -21, 19);
        p2 = plus(p0, -41, 19);
        g.join = {p2.x + 2, b.top, p1.x - 1, b.top + 2};
        break;
    case bpBelowRight:
        p0 = {0, 0};
        p1 = {21, 19};
        p2 = {41, 19};
        g.join = {p1.x + 1, b.top, p2.x - 1, b.top + 2};
        break;
    }
    g.pointer = {p0, p1, p2};
    g.text = {b.left + kTextInset, b.top + kTextInset, b.right - kTextInset, b.bottom - kTextInset};
    return g;
}

BalloonShapeGeometry movedBy(const BalloonShapeGeometry &g, int d)
{
    BalloonShapeGeometry m = g;
    m.body = moved(g.body, d, d);
    m.join = moved(g.join, d, d);
    m.text = moved(g.text, d, d);
    for (BalloonPoint &p : m.pointer)
        p = plus(p, d, d);
    return m;
}
