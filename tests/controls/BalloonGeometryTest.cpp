// The balloon hint's geometry: its size, its place beside the cursor, the turns at the screen's edges and
// the outline of body and pointer.
#include "controls/BalloonGeometry.h"

#include <gtest/gtest.h>

namespace {

constexpr BalloonScreen kScreen{0, 0, 1024, 768};
constexpr int kDepth = 8;

// The text of a one-word hint in the hint font.
constexpr int kWordWidth = 14;
constexpr int kLineHeight = 13;

BalloonPlacement place(BalloonPoint cursor, BalloonSize size, const BalloonScreen &screen = kScreen)
{
    return placeBalloon(bpAboveRight, size, cursor, screen);
}

// Where the pointer's tip stands on the screen for a placed balloon.
BalloonPoint tipOnScreen(const BalloonPlacement &p, BalloonSize size)
{
    const BalloonPoint tip = balloonShapeGeometry(size, kDepth, p.corner).pointer[0];
    return {p.origin.x + tip.x, p.origin.y + tip.y};
}

} // namespace

TEST(BalloonGeometry, OneWordHint)
{
    const BalloonSize size = balloonSize(kWordWidth, kLineHeight, kDepth);
    EXPECT_EQ(size, (BalloonSize{61, kLineHeight + 48}));
    // A wider word: its width plus the room around it.
    EXPECT_EQ(balloonSize(60, kLineHeight, kDepth).width, 103);
    EXPECT_EQ(balloonSize(17, kLineHeight, kDepth).width, 61);
    EXPECT_EQ(balloonSize(18, kLineHeight, kDepth).width, 61);
    EXPECT_EQ(balloonSize(19, kLineHeight, kDepth).width, 62);

    const BalloonPoint cursor{500, 400};
    const BalloonPlacement p = place(cursor, size);
    EXPECT_EQ(p.corner, bpAboveRight);
    // The window's bottom-left corner is at the cursor point...
    EXPECT_EQ(p.origin, (BalloonPoint{500, 400 - size.height}));
    // ...and the pointer's tip at its left edge, the shadow's depth above the cursor.
    EXPECT_EQ(tipOnScreen(p, size), (BalloonPoint{500, 392}));
}

TEST(BalloonGeometry, TurnsAwayFromTheScreenEdges)
{
    const BalloonSize size{100, 61};
    struct Case
    {
        const char *name;
        BalloonPoint cursor;
        TBalloonPosition corner;
        BalloonPoint origin;
        BalloonPoint tip; // in the window
    } const cases[] = {
        {"right edge: to the left, pointer at the bottom right",
         {1000, 400},
         bpAboveLeft,
         {900, 339},
         {92, 53}},
        {"just fits on the right", {924, 400}, bpAboveRight, {924, 339}, {0, 53}},
        {"top edge: below, pointer at the top left", {500, 20}, bpBelowRight, {501, 21}, {0, 0}},
        {"just fits above", {500, 61}, bpAboveRight, {500, 0}, {0, 53}},
        {"top-right corner: below and to the left", {1000, 20}, bpBelowLeft, {900, 20}, {92, 0}},
        {"top-left corner", {0, 0}, bpBelowRight, {1, 1}, {0, 0}},
        {"bottom-left corner", {0, 767}, bpAboveRight, {0, 706}, {0, 53}},
        {"bottom-right corner", {1023, 767}, bpAboveLeft, {923, 706}, {92, 53}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BalloonPlacement p = place(c.cursor, size);
        EXPECT_EQ(p.corner, c.corner);
        EXPECT_EQ(p.origin, c.origin);
        EXPECT_EQ(balloonShapeGeometry(size, kDepth, p.corner).pointer[0], c.tip);
    }
}

TEST(BalloonGeometry, PreferredPositionsAndTheirTurns)
{
    const BalloonSize size{100, 61};
    // Every preferred position in the middle of the screen, and what each becomes in the bottom-right corner.
    struct Case
    {
        TBalloonPosition preferred;
        BalloonPoint middle;
        TBalloonPosition inCorner;
    } const cases[] = {
        {bpAboveLeft, {400, 339}, bpAboveLeft},
        {bpAboveRight, {500, 339}, bpAboveLeft},
        {bpBelowLeft, {400, 400}, bpAboveLeft},
        {bpBelowRight, {501, 401}, bpAboveLeft},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.preferred));
        EXPECT_EQ(placeBalloon(c.preferred, size, {500, 400}, kScreen),
                  (BalloonPlacement{c.preferred, c.middle}));
        EXPECT_EQ(placeBalloon(c.preferred, size, {1020, 760}, kScreen).corner, c.inCorner);
    }
}

TEST(BalloonGeometry, TallerThanTheScreenGoesBelow)
{
    // Both vertical tests fail; the second one wins, and the balloon hangs below the cursor off the screen.
    const BalloonPlacement p = place({500, 400}, {100, 900});
    EXPECT_EQ(p.corner, bpBelowRight);
    EXPECT_EQ(p.origin, (BalloonPoint{501, 401}));
}

TEST(BalloonGeometry, WidthLimitAndWrapWidth)
{
    // MaxWidth as pixels, as a part of the screen, and beyond the screen.
    EXPECT_EQ(balloonWidthLimit(200, 1024), 200);
    EXPECT_EQ(balloonWidthLimit(-4, 1024), 256);
    EXPECT_EQ(balloonWidthLimit(-1, 1024), 1024);
    EXPECT_EQ(balloonWidthLimit(5000, 1024), 1024);
    EXPECT_EQ(balloonWidthLimit(0, 1024), 0);
    EXPECT_EQ(balloonWidthLimit(-32768, 1024), 0);

    // MaxWidth 200: lines wrap at 200 - 43 pixels wherever the cursor is on a wide screen...
    const int limit = balloonWidthLimit(200, 1024);
    EXPECT_EQ(balloonWrapWidth(500, kScreen, limit, kDepth), 157);
    EXPECT_EQ(balloonWrapWidth(0, kScreen, limit, kDepth), 157);
    EXPECT_EQ(balloonWrapWidth(1023, kScreen, limit, kDepth), 157);
    // ...and at less when neither side of the cursor has 200 pixels.
    const BalloonScreen narrow{0, 0, 300, 200};
    EXPECT_EQ(balloonWrapWidth(150, narrow, limit, kDepth), 107);
    EXPECT_EQ(balloonWrapWidth(120, narrow, limit, kDepth), 137);
    // The shadow's depth is part of the room around the text.
    EXPECT_EQ(balloonWrapWidth(500, kScreen, limit, 0), 165);
    EXPECT_EQ(balloonWrapWidth(500, kScreen, limit, 16), 149);
    // No room at all still wraps, at every word.
    EXPECT_EQ(balloonWrapWidth(500, kScreen, 0, kDepth), 1);
}

TEST(BalloonGeometry, PointerTableForTheFourCorners)
{
    const BalloonSize size{100, 60};
    struct Case
    {
        TBalloonPosition corner;
        BalloonShapeGeometry g;
    } const cases[] = {
        {bpAboveLeft, {{0, 0, 77, 33}, {{{92, 52}, {71, 32}, {51, 32}}}, {53, 32, 70, 34}, {10, 10, 67, 23}}},
        {bpAboveRight,
         {{15, 0, 92, 33}, {{{0, 52}, {21, 32}, {41, 32}}}, {22, 32, 40, 34}, {25, 10, 82, 23}}},
        {bpBelowLeft, {{0, 19, 77, 52}, {{{92, 0}, {71, 19}, {51, 19}}}, {53, 19, 70, 21}, {10, 29, 67, 42}}},
        {bpBelowRight,
         {{15, 19, 92, 52}, {{{0, 0}, {21, 19}, {41, 19}}}, {22, 19, 40, 21}, {25, 29, 82, 42}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.corner));
        const BalloonShapeGeometry g = balloonShapeGeometry(size, kDepth, c.corner);
        EXPECT_EQ(g.body, c.g.body);
        EXPECT_EQ(g.pointer, c.g.pointer);
        EXPECT_EQ(g.join, c.g.join);
        EXPECT_EQ(g.text, c.g.text);
        // The base of the pointer lies on the body's outline, the row the join fills.
        const int outline = (c.corner & 2) ? g.body.top : g.body.bottom - 1;
        EXPECT_EQ(g.pointer[1].y, outline);
        EXPECT_EQ(g.pointer[2].y, outline);
        EXPECT_EQ(g.join.top, outline);
    }
    // The shadow's copy of the shape.
    const BalloonShapeGeometry moved = movedBy(balloonShapeGeometry(size, kDepth, bpAboveRight), kDepth);
    EXPECT_EQ(moved.body, (BalloonRect{23, 8, 100, 41}));
    EXPECT_EQ(moved.pointer[0], (BalloonPoint{8, 60}));
}

TEST(BalloonGeometry, SecondScreen)
{
    // A second screen to the right of the first, smaller and lower.
    const BalloonScreen second{1024, 100, 800, 600};
    const BalloonSize size{100, 61};
    // In its middle the balloon stands where it would on the first screen.
    EXPECT_EQ(place({1400, 400}, size, second), (BalloonPlacement{bpAboveRight, {1400, 339}}));
    // Its own top and right edges turn it, not those of the whole desktop.
    EXPECT_EQ(place({1800, 120}, size, second), (BalloonPlacement{bpBelowLeft, {1700, 120}}));
    // Beside its left edge, a balloon to the left would stand on the first screen: it turns right.
    EXPECT_EQ(placeBalloon(bpAboveLeft, size, {1030, 400}, second),
              (BalloonPlacement{bpAboveRight, {1030, 339}}));
    // Its bottom edge is lower than the first screen's.
    EXPECT_EQ(placeBalloon(bpBelowRight, size, {1400, 680}, second).corner, bpAboveRight);
    EXPECT_EQ(placeBalloon(bpBelowRight, size, {1400, 600}, second).corner, bpBelowRight);
    // The room beside the cursor is measured on its screen: 100 pixels to its left, 700 to its right.
    EXPECT_EQ(balloonWrapWidth(1124, second, balloonWidthLimit(-1, second.width), kDepth), 657);
    EXPECT_EQ(balloonWidthLimit(-4, second.width), 200);
}

TEST(BalloonGeometry, ShadowDepthAndPattern)
{
    EXPECT_EQ(clampShadowDepth(-3), 0);
    EXPECT_EQ(clampShadowDepth(8), 8);
    EXPECT_EQ(clampShadowDepth(40), 16);
    // A checkerboard: black at (0, 0), never two black neighbours in a row or a column.
    EXPECT_TRUE(shadowPatternBlack(0, 0));
    EXPECT_FALSE(shadowPatternBlack(1, 0));
    EXPECT_FALSE(shadowPatternBlack(0, 7));
    EXPECT_TRUE(shadowPatternBlack(7, 7));
}
