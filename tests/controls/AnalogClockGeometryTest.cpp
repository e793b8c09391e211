// The clock face and hands in pixels, worked out by hand for a 198 x 70 control.
#include "controls/AnalogClockGeometry.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// 198 x 70: a face 70 across, centred; dot radius Round(35 x 0.9) = 32, minute hand 29, hour hand 19.
const ClockFace kWide = clockFace(198, 70);

HandPolygon poly(DialPoint tip, DialPoint a, DialPoint b, DialPoint c)
{
    return {tip, a, b, c, tip};
}

} // namespace

TEST(AnalogClockGeometry, RoundsHalvesToEven)
{
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.4999), 2);
    EXPECT_EQ(roundHalfEven(-0.483), 0);
    // A 50 x 50 clock: 25 x 0.9 = 22.5 gives a dot radius of 22, not 23.
    EXPECT_EQ(clockFace(50, 50).radius, 22);
}

TEST(AnalogClockGeometry, WideControlHasCentredFace)
{
    EXPECT_EQ(kWide.background, (DialRect{0, 0, 198, 70}));
    EXPECT_EQ(kWide.face, (DialRect{64, 0, 134, 70}));
    EXPECT_EQ(kWide.centre, (DialPoint{99, 35}));
    EXPECT_EQ(kWide.radius, 32);

    const ClockFace tall = clockFace(61, 100);
    EXPECT_EQ(tall.face, (DialRect{0, 19, 61, 80}));
    EXPECT_EQ(tall.centre, (DialPoint{30, 49}));
    EXPECT_EQ(tall.radius, 27);
}

TEST(AnalogClockGeometry, HourDotsSitOnTheRing)
{
    // Large dots at 3, 6, 9, 12 o'clock (boxes 4 x 4 around the point), small ones 3 x 3 one pixel higher.
    EXPECT_EQ(kWide.dots[0].box, (DialRect{129, 33, 133, 37})); // 3 o'clock at (131, 35)
    EXPECT_EQ(kWide.dots[3].box, (DialRect{97, 65, 101, 69}));  // 6 o'clock at (99, 67)
    EXPECT_EQ(kWide.dots[6].box, (DialRect{65, 33, 69, 37}));   // 9 o'clock at (67, 35)
    EXPECT_EQ(kWide.dots[9].box, (DialRect{97, 1, 101, 5}));    // 12 o'clock at (99, 3)
    EXPECT_TRUE(kWide.dots[9].large);
    // 4 o'clock: (99 + Round(27.71), 35 + Round(16.0)) = (127, 51).
    EXPECT_EQ(kWide.dots[1].box, (DialRect{126, 49, 129, 52}));
    EXPECT_FALSE(kWide.dots[1].large);
}

TEST(AnalogClockGeometry, HandsAtTheHour)
{
    const HandPolygon minuteAtTwelve = poly({99, 6}, {101, 35}, {99, 37}, {97, 35});
    const HandPolygon hourAtTwelve = poly({99, 16}, {100, 35}, {99, 36}, {98, 35});
    // Noon and midnight both point both hands at 12.
    EXPECT_EQ(minuteHand(kWide, 0), minuteAtTwelve);
    EXPECT_EQ(hourHand(kWide, 12, 0), hourAtTwelve);
    EXPECT_EQ(hourHand(kWide, 0, 0), hourAtTwelve);
    // 3:00 and 15:00: the hour hand at 3 o'clock.
    const HandPolygon hourAtThree = poly({118, 35}, {99, 36}, {98, 35}, {99, 34});
    EXPECT_EQ(hourHand(kWide, 3, 0), hourAtThree);
    EXPECT_EQ(hourHand(kWide, 15, 0), hourAtThree);
}

TEST(AnalogClockGeometry, HandsAtThreeFortyEight)
{
    // The hour hand is 4 sixtieths (24 degrees) past 3 o'clock: cos 24 x 19 = 17.36, sin 24 x 19 = 7.73.
    EXPECT_EQ(hourHand(kWide, 3, 48), poly({116, 43}, {99, 36}, {98, 35}, {99, 34}));
    // 3:47 is still one step back, at 3 sixtieths.
    EXPECT_EQ(hourHand(kWide, 3, 47).front(), dialPoint(kWide.centre, 3, 19));
    // Minute 48 is index 33 (198 degrees): (99 - 27.58, 35 - 8.96).
    EXPECT_EQ(minuteHand(kWide, 48), poly({71, 26}, {100, 33}, {101, 36}, {98, 37}));
}

TEST(AnalogClockGeometry, SecondHandTips)
{
    EXPECT_EQ(secondHandTip(kWide, 0), (DialPoint{99, 6}));
    EXPECT_EQ(secondHandTip(kWide, 15), (DialPoint{128, 35}));
    EXPECT_EQ(secondHandTip(kWide, 30), (DialPoint{99, 64}));
    EXPECT_EQ(secondHandTip(kWide, 45), (DialPoint{70, 35}));
}

TEST(AnalogClockGeometry, LinePixelsStopBeforeTheEnd)
{
    EXPECT_EQ(linePixels({5, 5}, {5, 5}), std::vector<DialPoint>{});
    EXPECT_EQ(linePixels({1, 1}, {4, 1}), (std::vector<DialPoint>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(linePixels({3, 3}, {0, 0}), (std::vector<DialPoint>{{3, 3}, {2, 2}, {1, 1}}));
    // Every second hand: one pixel per step of the longer axis, none twice (an XOR line drawn twice
    // must leave nothing behind), each next to the one before.
    for (int s = 0; s < 60; ++s) {
        const DialPoint tip = secondHandTip(kWide, s);
        const auto pixels = linePixels(kWide.centre, tip);
        const int steps = std::max(std::abs(tip.x - kWide.centre.x), std::abs(tip.y - kWide.centre.y));
        ASSERT_EQ(static_cast<int>(pixels.size()), steps) << s;
        std::set<std::pair<int, int>> seen;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            EXPECT_TRUE(seen.insert({pixels[i].x, pixels[i].y}).second) << s;
            if (i > 0) {
                EXPECT_LE(std::abs(pixels[i].x - pixels[i - 1].x), 1);
                EXPECT_LE(std::abs(pixels[i].y - pixels[i - 1].y), 1);
            }
        }
    }
}

TEST(AnalogClockGeometry, AtTwoPixelsToThePointDotsAndLinesGrow)
{
    // 198 x 70 points on a screen of two pixels to the point: the face of the 396 x 140 pixels, dots and
    // pens twice as big; at one pixel to the point nothing changes.
    EXPECT_EQ(clockFace(198, 70, 1.0).dots, kWide.dots);
    EXPECT_EQ(kWide.penWidth, 1);
    const ClockFace fine = clockFace(396, 140, 2.0);
    EXPECT_EQ(fine.centre, (DialPoint{198, 70}));
    EXPECT_EQ(fine.radius, 63);
    EXPECT_EQ(fine.penWidth, 2);
    EXPECT_EQ(fine.dots[9].box, (DialRect{194, 3, 202, 11}));   // 12 o'clock at (198, 7)
    EXPECT_EQ(fine.dots[1].box, (DialRect{251, 97, 257, 103})); // 4 o'clock at (253, 101)
    // A two-pixel line: each pixel of the thin one grown into a 2 x 2 square, none twice.
    EXPECT_EQ(linePixels({1, 1}, {3, 1}, 2),
              (std::vector<DialPoint>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
    EXPECT_EQ(linePixels({1, 1}, {3, 1}, 1), linePixels({1, 1}, {3, 1}));
}

TEST(AnalogClockGeometry, EllipseSpans)
{
    // A 4 x 4 dot is round: two, four, four, two pixels.
    EXPECT_EQ(ellipseSpans({0, 0, 4, 4}),
              (std::vector<PixelSpan>{{0, 1, 2}, {1, 0, 3}, {2, 0, 3}, {3, 1, 2}}));
    EXPECT_EQ(ellipseSpans({10, 20, 13, 23}),
              (std::vector<PixelSpan>{{20, 10, 12}, {21, 10, 12}, {22, 10, 12}}));
    EXPECT_TRUE(ellipseSpans({5, 5, 5, 9}).empty());
}

TEST(AnalogClockGeometry, OddSizesStayInRange)
{
    const ClockFace empty = clockFace(0, 0);
    EXPECT_EQ(empty.radius, 0);
    EXPECT_TRUE(linePixels(empty.centre, secondHandTip(empty, 17)).empty());
    EXPECT_EQ(clockFace(-5, 40).face, (DialRect{0, 20, 0, 20}));
    EXPECT_EQ(clockFace(100000, 40).background.right, 32767);
}
