// The analog clock on a screen with two pixels to the point (QT_SCALE_FACTOR=2): drawn in the screen's
// own pixels, not as a picture of the one at one pixel blown up.
#include "controls/widgets/AnaClock.h"

#include "controls/AnalogClockGeometry.h"
#include "tests/support/FakeClock.h"

#include "tests/controls/AnaClockColours.h"
#include "tests/support/TestApplication.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace anaclocktest;

// Before the application is made, as a user's environment would set it.
const int kScaled = (setenv("QT_SCALE_FACTOR", "2", 1), 0);

class AnaClockHiDpiTest : public testing::Test
{
protected:
    void SetUp() override { testApplication(); }

    // A still clock at 3:00:45 on the screen.
    void start(TAnalogClock &c, bool seconds)
    {
        colour(c);
        c.setShowSeconds(seconds);
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        ASSERT_EQ(c.devicePixelRatioF(), 2);
    }

    FakeClock clock{at(3, 0, 45)};
    const ClockFace g = clockFace(396, 140, 2);
};

} // namespace

TEST_F(AnaClockHiDpiTest, FaceDotsAndHandsInTheScreensPixels)
{
    TAnalogClock c(nullptr, clock);
    start(c, true);
    const QImage img = grabOf(c);
    ASSERT_EQ(img.size(), QSize(396, 140));
    EXPECT_EQ(g.face, (DialRect{128, 0, 268, 140}));
    EXPECT_EQ(g.penWidth, 2);
    // The outline is two pixels wide, on the face's outermost pixels; the strips beside the face are
    // the background.
    EXPECT_EQ(img.pixel(198, 0), kOutline);
    EXPECT_EQ(img.pixel(198, 1), kOutline);
    EXPECT_EQ(img.pixel(198, 2), kFace);
    EXPECT_EQ(img.pixel(127, 70), kBack);
    // A picture blown up from one pixel to the point is made of 2 x 2 blocks of one colour; the edge
    // of this circle is not.
    int mixedBlocks = 0;
    for (int y = 0; y + 1 < 140; y += 2) {
        for (int x = 128; x + 1 < 268; x += 2) {
            const QRgb p = img.pixel(x, y);
            mixedBlocks +=
                img.pixel(x + 1, y) != p || img.pixel(x, y + 1) != p || img.pixel(x + 1, y + 1) != p;
        }
    }
    EXPECT_GT(mixedBlocks, 40);
    // The 12 o'clock dot, twice as wide and high as at one pixel to the point.
    const DialRect twelve = g.dots[9].box;
    EXPECT_EQ(twelve.right - twelve.left, 8);
    EXPECT_EQ(img.pixel((twelve.left + twelve.right) / 2, (twelve.top + twelve.bottom) / 2), kTicks);
    // The second hand at 45 s points to 9 o'clock, two pixels wide.
    const DialPoint mid{g.centre.x - 40, g.centre.y};
    EXPECT_EQ(img.pixel(mid.x, mid.y), kSecond);
    EXPECT_EQ(img.pixel(mid.x, mid.y + 1), kSecond);
    EXPECT_EQ(img.pixel(mid.x, mid.y - 1), kFace);
}

TEST_F(AnaClockHiDpiTest, SecondHandLeavesNoTrace)
{
    TAnalogClock bare(nullptr, clock);
    start(bare, false);
    const QImage face = grabOf(bare);
    TAnalogClock c(nullptr, clock);
    start(c, true);
    c.setInterval(5);
    int ticks = 0;
    QObject::connect(&c, &TAnalogClock::timer, &c, [&] { ++ticks; });
    const QRgb flip = (kSecond ^ kFace) & 0x00FFFFFF;
    for (int s : {46, 47, 59, 10}) {
        clock.set(at(3, 0, s, 50));
        const int target = ticks + 2;
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= target; }, 2000));
        QImage expected = face;
        for (const DialPoint &p : linePixels(g.centre, secondHandTip(g, s), 2))
            expected.setPixel(p.x, p.y, expected.pixel(p.x, p.y) ^ flip);
        EXPECT_EQ(grabOf(c), expected) << s;
    }
}
