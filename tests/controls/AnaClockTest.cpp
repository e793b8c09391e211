// The analog clock widget on off-screen grabs, driven by a fake clock.
#include "controls/widgets/AnaClock.h"

#include "controls/AnalogClockGeometry.h"
#include "tests/support/FakeClock.h"

#include "tests/controls/AnaClockColours.h"
#include "tests/support/PaintLog.h"
#include "tests/support/TestApplication.h"

#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace anaclocktest;

class AnaClockTest : public testing::Test
{
protected:
    void SetUp() override { testApplication(); }

    // What the clock must show: the face without a second hand, with the XOR line of second s.
    QImage withSecondHand(QImage face, int second)
    {
        const ClockFace g = clockFace(198, 70);
        const QRgb flip = (kSecond ^ kFace) & 0x00FFFFFF;
        for (const DialPoint &p : linePixels(g.centre, secondHandTip(g, second)))
            face.setPixel(p.x, p.y, face.pixel(p.x, p.y) ^ flip);
        return face;
    }

    QImage faceAt(TDateTime t)
    {
        FakeClock still(t);
        TAnalogClock bare(nullptr, still);
        colour(bare);
        bare.setShowSeconds(false);
        return grabOf(bare);
    }

    void startTicking(TAnalogClock &c)
    {
        c.setInterval(5);
        QObject::connect(&c, &TAnalogClock::timer, &c, [this] { ++ticks; });
        c.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    }

    bool waitTicks(int n)
    {
        const int target = ticks + n;
        return QTest::qWaitFor([&] { return ticks >= target; }, 2000);
    }

    FakeClock clock{at(3, 0, 45)};
    int ticks = 0;
};

} // namespace

TEST_F(AnaClockTest, WideControlShowsCentredRoundFace)
{
    TAnalogClock c(nullptr, clock);
    colour(c);
    const QImage img = grabOf(c);
    ASSERT_EQ(img.size(), QSize(198, 70));
    // The strips left and right of the 70-pixel face are the background colour.
    for (int y = 0; y < 70; ++y) {
        for (int x : {0, 30, 63, 134, 170, 197})
            ASSERT_EQ(img.pixel(x, y), kBack) << x << "," << y;
    }
    EXPECT_EQ(img.pixel(64, 0), kBack); // outside the circle, in the face's box
    EXPECT_EQ(img.pixel(64, 35), kOutline);
    EXPECT_EQ(img.pixel(133, 35), kOutline);
    EXPECT_EQ(img.pixel(99, 0), kOutline);
    EXPECT_EQ(img.pixel(99, 69), kOutline);
    EXPECT_EQ(img.pixel(99, 55), kFace);
    // 3:00:45: the hour hand's tip at 3 o'clock, the minute hand's at 12, outlined in black.
    EXPECT_EQ(img.pixel(118, 35), 0xFF000000);
    EXPECT_EQ(img.pixel(99, 6), 0xFF000000);
    int handsPixels = 0;
    for (int y = 0; y < 70; ++y) {
        for (int x = 64; x < 134; ++x)
            handsPixels += img.pixel(x, y) == kHands;
    }
    EXPECT_GT(handsPixels, 20);
    // The 12 o'clock dot at (99, 3); the second hand at 45 s points to 9 o'clock, in SecHandColor.
    EXPECT_EQ(img.pixel(99, 2), kTicks);
    EXPECT_EQ(img.pixel(80, 35), kSecond);

    c.setShape(csSquare);
    const QImage square = grabOf(c);
    EXPECT_EQ(square.pixel(64, 0), kOutline);
    EXPECT_EQ(square.pixel(65, 1), kFace);
    EXPECT_EQ(square.pixel(63, 0), kBack);
}

TEST_F(AnaClockTest, SecondHandLeavesNoTrace)
{
    clock.set(at(10, 9, 30, 200));
    const QImage face = faceAt(clock.Now());
    TAnalogClock c(nullptr, clock);
    colour(c);
    startTicking(c);
    EXPECT_EQ(grabOf(c), withSecondHand(face, 30));

    // Each new second: the old line is gone without a trace, the new one is there.
    for (int s : {31, 32, 45, 59}) {
        clock.set(at(10, 9, s, 50));
        ASSERT_TRUE(waitTicks(2));
        EXPECT_EQ(grabOf(c), withSecondHand(face, s)) << s;
    }
    // Without seconds, no second hand at all.
    c.setShowSeconds(false);
    EXPECT_EQ(grabOf(c), face);
    clock.set(at(10, 9, 40));
    ASSERT_TRUE(waitTicks(2));
    EXPECT_EQ(grabOf(c), face);
}

TEST_F(AnaClockTest, ASecondChangesOnlyTheHandsBoxOnTheScreenAndANewMinuteRepaintsWhole)
{
    clock.set(at(10, 9, 30));
    TAnalogClock c(nullptr, clock);
    colour(c);
    startTicking(c);
    ASSERT_TRUE(waitTicks(2));
    QTest::qWait(20);
    PaintLog log(&c);
    const QImage before = screenOf(c);

    // A new second goes to the screen without a paint event, as the paint would have drawn it, and
    // changes nothing outside the two lines' box.
    clock.set(at(10, 9, 31));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenOf(c) != before; }, 2000));
    EXPECT_TRUE(log.rects.empty());
    const QImage after = screenOf(c);
    EXPECT_EQ(after, grabOf(c));
    EXPECT_EQ(after, withSecondHand(faceAt(at(10, 9, 31)), 31));
    const ClockFace g = clockFace(198, 70);
    QRect lines;
    for (int s : {30, 31}) {
        for (const DialPoint &p : linePixels(g.centre, secondHandTip(g, s)))
            lines |= QRect(p.x, p.y, 1, 1);
    }
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) != before.pixel(x, y)) {
                EXPECT_TRUE(lines.contains(x, y)) << x << "," << y;
            }
        }
    }

    // The same second again: nothing is painted or put on the screen.
    log.rects.clear(); // grab() paints
    ASSERT_TRUE(waitTicks(3));
    QTest::qWait(20);
    EXPECT_TRUE(log.rects.empty());
    EXPECT_EQ(screenOf(c), after);

    // A new minute, here reached without the tick seeing second 0: the whole control, new hands.
    clock.set(at(10, 10, 2));
    ASSERT_TRUE(waitTicks(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.rects.empty(); }, 2000));
    EXPECT_EQ(log.rects.back(), c.rect());
    EXPECT_EQ(grabOf(c), withSecondHand(faceAt(at(10, 10, 2)), 2));
    EXPECT_EQ(screenOf(c), grabOf(c));
}

TEST_F(AnaClockTest, ASecondOnTheScreenLeavesAWidgetLyingOverTheFaceAlone)
{
    clock.set(at(10, 9, 44, 990));
    QWidget top;
    top.resize(218, 90);
    TAnalogClock c(&top, clock);
    colour(c);
    c.setGeometry(10, 10, 198, 70);
    // A red widget over the middle of the line that second 45 draws (to the left of the centre).
    QWidget cover(&top);
    QPalette red = cover.palette();
    red.setColor(QPalette::Window, Qt::red);
    cover.setPalette(red);
    cover.setAutoFillBackground(true);
    const QRect covered(80, 40, 20, 10);
    cover.setGeometry(covered);
    cover.raise();
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    QTest::qWait(20);
    PaintLog log(&c);

    c.setInterval(50); // re-arms from the time now
    clock.set(at(10, 9, 45, 1));
    const QImage expected = withSecondHand(faceAt(at(10, 9, 45)), 45);
    const auto asExpected = [&] {
        const QImage screen = screenOf(top);
        for (int y = 10; y < 80; ++y) {
            for (int x = 10; x < 208; ++x) {
                const QRgb want = covered.contains(x, y) ? QColor(Qt::red).rgb() : expected.pixel(x - 10, y - 10);
                if (screen.pixel(x, y) != want)
                    return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(asExpected, 2000));
    EXPECT_TRUE(log.rects.empty());
}

TEST_F(AnaClockTest, WithoutListenersWakesOnlyForANewSecond)
{
    clock.set(at(10, 9, 30, 0));
    TAnalogClock c(nullptr, clock);
    colour(c);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QTest::qWait(30);
    // Nothing connected to timer(): no reading of the clock every Interval while the second lasts.
    const int reads = clock.reads();
    QTest::qWait(350);
    EXPECT_LE(clock.reads() - reads, 1);

    // Just before a second ends, the control wakes right after it and moves the hand.
    clock.set(at(10, 9, 31, 990));
    c.setInterval(50); // re-arms from the time now
    clock.set(at(10, 9, 32, 1));
    const QImage expected = withSecondHand(faceAt(at(10, 9, 32)), 32);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screenOf(c) == expected; }, 300));
}

TEST_F(AnaClockTest, WithoutTheSecondHandWakesOnlyForANewMinuteAndRefreshFollowsAJump)
{
    clock.set(at(10, 9, 30, 0));
    TAnalogClock c(nullptr, clock);
    colour(c);
    c.setShowSeconds(false);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QTest::qWait(30);
    const int reads = clock.reads();
    QTest::qWait(1200);
    EXPECT_EQ(clock.reads(), reads); // a new second changes nothing on the face

    // Just before the minute ends, the control wakes right after it and moves the minute hand.
    clock.set(at(10, 9, 59, 990));
    c.setInterval(50); // re-arms from the time now
    clock.set(at(10, 10, 0, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grabOf(c) == faceAt(at(10, 10, 0)); }, 500));

    // A jump of the clock (the machine woke) shows at once when the owner says so.
    clock.set(at(14, 25, 10));
    c.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grabOf(c) == faceAt(at(14, 25, 10)); }, 500));

    // The second hand switched on moves again within the second.
    clock.set(at(14, 25, 11, 990));
    c.setShowSeconds(true);
    clock.set(at(14, 25, 12, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grabOf(c) == withSecondHand(faceAt(at(14, 25, 12)), 12); }, 500));
}

TEST_F(AnaClockTest, TimerStopsWhenDisabledHiddenOrAtIntervalZero)
{
    TAnalogClock c(nullptr, clock);
    startTicking(c);
    ASSERT_TRUE(waitTicks(2));

    const auto standsStill = [&] {
        const int before = ticks;
        QTest::qWait(40);
        return ticks == before;
    };
    c.setEnabled(false);
    EXPECT_TRUE(standsStill());
    c.setEnabled(true);
    EXPECT_TRUE(waitTicks(2));

    c.hide();
    EXPECT_TRUE(standsStill());
    c.show();
    EXPECT_TRUE(waitTicks(2));

    c.setInterval(0);
    EXPECT_TRUE(standsStill());
    c.setInterval(5);
    EXPECT_TRUE(waitTicks(2));
    EXPECT_EQ(c.interval(), 5);
    c.setInterval(70000);
    EXPECT_EQ(c.interval(), 65535);
}

TEST_F(AnaClockTest, SystemColoursFollowThePalette)
{
    TAnalogClock c(nullptr, clock);
    EXPECT_EQ(c.faceColor(), systemColor(COLOR_WINDOW));
    EXPECT_EQ(c.backColor(), systemColor(COLOR_BTNFACE));
    EXPECT_EQ(c.handsColor(), systemColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(c.secHandColor(), systemColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(c.size(), QSize(60, 60));
    QPalette pal = c.palette();
    pal.setColor(QPalette::Base, QColor(0x12, 0x34, 0x56));
    pal.setColor(QPalette::Button, QColor(0x65, 0x43, 0x21));
    c.setPalette(pal);
    QImage img = grabOf(c);
    EXPECT_EQ(img.pixel(30, 50), qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(img.pixel(0, 0), qRgb(0x65, 0x43, 0x21));
    pal.setColor(QPalette::Base, QColor(0x22, 0x44, 0x66));
    c.setPalette(pal);
    img = grabOf(c);
    EXPECT_EQ(img.pixel(30, 50), qRgb(0x22, 0x44, 0x66));
}

TEST_F(AnaClockTest, PropertiesByName)
{
    TAnalogClock c(nullptr, clock);
    EXPECT_TRUE(c.setProperty("FaceColor", 0x00FF00));
    EXPECT_EQ(c.faceColor(), 0x00FF00);
    EXPECT_TRUE(c.setProperty("Shape", QVariant::fromValue(csSquare)));
    EXPECT_EQ(c.shape(), csSquare);
    EXPECT_EQ(c.property("ShowSeconds").toBool(), true);
    EXPECT_EQ(c.property("Interval").toInt(), 100);
}
