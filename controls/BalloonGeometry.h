// Where a balloon hint stands and how its body and pointer are laid out: plain integer pixel geometry.
#pragma once

#include <array>
#include <cstdint>

enum TBalloonShape : std::uint8_t { bsRoundRect, bsRectangle };

// Where the balloon stands relative to the cursor: bit 1 = below, bit 0 = right.
enum TBalloonPosition : std::uint8_t { bpAboveLeft, bpAboveRight, bpBelowLeft, bpBelowRight };

// TShadowDepth: the shadow's offset right and down, 0 (no shadow) to 16 pixels.
inline constexpr int kMinShadowDepth = 0;
inline constexpr int kMaxShadowDepth = 16;

// A balloon is never narrower than this, so that its pointer always fits under the body.
inline constexpr int kBalloonMinWidth = 61;

struct BalloonPoint
{
    int x = 0;
    int y = 0;
    friend bool operator==(const BalloonPoint &, const BalloonPoint &) = default;
};

struct BalloonSize
{
    int width = 0;
    int height = 0;
    friend bool operator==(const BalloonSize &, const BalloonSize &) = default;
};

// A box the way the old drawing calls took one: right and bottom are just outside it.
struct BalloonRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const BalloonRect &, const BalloonRect &) = default;
};

// The screen the cursor is on, in the coordinates of the whole desktop.
struct BalloonScreen
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The values every balloon of the program shares.
struct BalloonStyle
{
    int maxWidth = -4; // pixels, or -n for the screen width divided by n
    TBalloonPosition position = bpAboveRight;
    int shadowDepth = 8;
    TBalloonShape shape = bsRoundRect;
};

struct BalloonPlacement
{
    TBalloonPosition corner = bpAboveRight; // the position actually used
    BalloonPoint origin;                    // the window's top-left corner
    friend bool operator==(const BalloonPlacement &, const BalloonPlacement &) = default;
};

// The shape of one balloon in window pixels.
struct BalloonShapeGeometry
{
    BalloonRect body;
    std::array<BalloonPoint, 3> pointer{}; // the tip first, then the two corners of the base
    // Covers the body's outline between the base corners, so that body and pointer read as one shape.
    BalloonRect join;
    BalloonRect text; // the body inset on every side
};

// ShadowDepth taken within 0..16.
int clampShadowDepth(int depth);

// The widest balloon in pixels: MaxWidth itself when 0 or more, else the screen width divided by
// -MaxWidth; never wider than the screen.
int balloonWidthLimit(int maxWidth, int screenWidth);

// The width the hint text is wrapped to: the width limit, cut to the wider side of the screen beside the
// cursor, less the room the balloon takes around its text. Never below 1 (a text wraps at every word).
int balloonWrapWidth(int cursorX, const BalloonScreen &screen, int widthLimit, int shadowDepth);

// The window size for a text that measured textWidth x textHeight when wrapped.
BalloonSize balloonSize(int textWidth, int textHeight, int shadowDepth);

// The window's top-left corner for a corner of the balloon at the cursor.
BalloonPoint balloonOrigin(TBalloonPosition corner, BalloonSize size, BalloonPoint cursor);

// The preferred position, turned away from the edges of the cursor's screen it would cross.
BalloonPlacement placeBalloon(TBalloonPosition preferred, BalloonSize size, BalloonPoint cursor,
                              const BalloonScreen &screen);

BalloonShapeGeometry balloonShapeGeometry(BalloonSize size, int shadowDepth, TBalloonPosition corner);

// The same geometry moved right and down by d pixels.
BalloonShapeGeometry movedBy(const BalloonShapeGeometry &g, int d);

// The shadow's 8 x 8 checkerboard: black where x + y is even.
constexpr bool shadowPatternBlack(int x, int y)
{
    return ((x + y) & 1) == 0;
}
