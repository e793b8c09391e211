// Balloon hints on the offscreen platform: the program-wide switch over tool-tip events, the hook that
// hides a balloon, and the balloon's picture over a background.
#include "controls/widgets/Balloon.h"
#include "controls/widgets/BalloonHintWindow.h"
#include "controls/widgets/BalloonPicture.h"

#include "tests/support/TestApplication.h"

#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

int visibleBalloons()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->isVisible() && qobject_cast<TBalloonHintWindow *>(w);
    return n;
}

// A window like the clock's: a speed button with a hint, and a panel with a hint whose label has none.
class BalloonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        hints = TBalloonHint::install(&app);
        hints->setShowHints(true);
        hints->setActive(true);
        window.setWindowTitle(QStringLiteral("Hinted"));
        window.setGeometry(200, 300, 160, 80);
        button = new QToolButton(&window);
        button->setGeometry(1, 1, 25, 25);
        button->setToolTip(QStringLiteral("Preferences"));
        panel = new QWidget(&window);
        panel->setGeometry(0, 30, 160, 50);
        panel->setToolTip(QStringLiteral("Hide Speedbar"));
        label = new QLabel(QStringLiteral("7:05 PM"), panel);
        label->setGeometry(10, 10, 100, 20);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        hints->cancelHint();
        // The values the program starts with.
        hints->setMaxWidth(-4);
        hints->setPosition(bpAboveRight);
        hints->setShadowDepth(8);
        hints->setShape(bsRoundRect);
    }

    // What the toolkit sends when the mouse has rested over w at local.
    void restOn(QWidget *w, QPoint local = QPoint(12, 12))
    {
        QHelpEvent e(QEvent::ToolTip, local, w->mapToGlobal(local));
        QApplication::sendEvent(w, &e);
    }

    void moveMouse(QPoint local) { QTest::mouseMove(window.windowHandle(), local); }

    TBalloonHintWindow *balloon() const { return hints->hintWindow(); }

    QApplication &app = testApplication(); // before any widget
    TBalloonHint *hints = nullptr;
    QWidget window;
    QToolButton *button = nullptr;
    QWidget *panel = nullptr;
    QLabel *label = nullptr;
};

} // namespace

TEST_F(BalloonTest, ToolTipEventShowsOneBalloonBesideTheCursor)
{
    EXPECT_EQ(TBalloonHint::install(&testApplication()), hints);
    EXPECT_EQ(TBalloonHint::installed(), hints);
    EXPECT_EQ(hints->mode(), HintMode::Balloon);

    restOn(button);
    EXPECT_EQ(visibleBalloons(), 1);
    EXPECT_EQ(balloon()->text(), QStringLiteral("Preferences"));
    EXPECT_EQ(balloon()->accessibleName(), QStringLiteral("Preferences"));
    EXPECT_FALSE(QToolTip::isVisible());
    // The cursor stands at the balloon's bottom-left corner.
    const QPoint cursor = button->mapToGlobal(QPoint(12, 12));
    const QRect g = balloon()->geometry();
    EXPECT_EQ(balloon()->Corner(), bpAboveRight);
    EXPECT_EQ(g.x(), cursor.x());
    EXPECT_EQ(g.y() + g.height(), cursor.y());
    EXPECT_GE(g.width(), 61);
    // Nothing of the screen can be read here, so there is no shadow.
    EXPECT_FALSE(balloon()->hasShadow());
    EXPECT_TRUE(balloon()->isHooked());

    // The same hint again keeps the balloon; another widget's hint replaces it.
    restOn(button);
    EXPECT_EQ(visibleBalloons(), 1);
    restOn(label);
    EXPECT_EQ(visibleBalloons(), 1);
    // The label has no hint: its panel's shows.
    EXPECT_EQ(balloon()->text(), QStringLiteral("Hide Speedbar"));
}

TEST_F(BalloonTest, SecondMouseMoveHidesTheBalloon)
{
    restOn(button);
    moveMouse({13, 12});
    EXPECT_TRUE(balloon()->isVisible());
    moveMouse({14, 12});
    EXPECT_FALSE(balloon()->isVisible());
    EXPECT_FALSE(balloon()->isHooked());

    // A new balloon counts its moves afresh, also when it replaces one still shown.
    restOn(button);
    moveMouse({15, 12});
    restOn(label);
    moveMouse({16, 12});
    EXPECT_TRUE(balloon()->isVisible());
    moveMouse({17, 12});
    EXPECT_FALSE(balloon()->isVisible());
}

TEST_F(BalloonTest, ClickKeyOrAnotherActiveWindowHidesTheBalloon)
{
    restOn(button);
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(balloon()->isVisible());

    restOn(button);
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_FALSE(balloon()->isVisible());

    restOn(button);
    QWidget other;
    other.setGeometry(500, 100, 100, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(balloon()->isVisible());
}

TEST_F(BalloonTest, WidgetThatGoesAwayTakesItsBalloon)
{
    restOn(button);
    button->hide();
    EXPECT_FALSE(balloon()->isVisible());
    button->show();
    restOn(button);
    delete button;
    EXPECT_FALSE(balloon()->isVisible());
}

TEST_F(BalloonTest, BalloonsOffShowPlainToolTips)
{
    restOn(button);
    hints->setActive(false);
    // Switching drops the hint shown by the other kind of window.
    EXPECT_FALSE(balloon()->isVisible());
    EXPECT_EQ(hints->mode(), HintMode::ToolTip);

    restOn(button);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Preferences"));
    EXPECT_EQ(visibleBalloons(), 0);

    // The platform's tip fades out rather than going at once.
    hints->setActive(true);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(BalloonTest, HintsOffShowNothing)
{
    restOn(button);
    hints->setShowHints(false);
    EXPECT_FALSE(balloon()->isVisible());
    EXPECT_EQ(hints->mode(), HintMode::Off);
    for (bool balloons : {true, false}) {
        hints->setActive(balloons);
        restOn(button);
        restOn(label);
        EXPECT_EQ(visibleBalloons(), 0);
        EXPECT_FALSE(QToolTip::isVisible());
    }
    hints->setShowHints(true);
    restOn(button);
    EXPECT_TRUE(QToolTip::isVisible());
}

TEST_F(BalloonTest, StyleValues)
{
    EXPECT_EQ(hints->position(), bpAboveRight);
    EXPECT_EQ(hints->shape(), bsRoundRect);
    EXPECT_EQ(hints->shadowDepth(), 8);
    EXPECT_EQ(hints->maxWidth(), -4);
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_EQ(hints->widthLimit(), screenWidth / 4);
    hints->setShadowDepth(99);
    EXPECT_EQ(hints->shadowDepth(), 16);
    hints->setMaxWidth(100000);
    EXPECT_EQ(hints->maxWidth(), screenWidth);

    // A long hint wraps at MaxWidth less the room around the text.
    hints->setShadowDepth(8);
    hints->setMaxWidth(200);
    button->setToolTip(QStringLiteral("Add selected track to play list and then some more words"));
    restOn(button);
    EXPECT_LE(balloon()->width(), 200);
    EXPECT_GT(balloon()->height(), 48 + 2 * QFontMetrics(QToolTip::font()).height() - 1);
}

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kDark = 0xFF303030;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kFill = 0xFFFFFFE1;
constexpr QRgb kOutline = 0xFF800000;
constexpr BalloonSize kSize{114, 62};

QImage picture(QRgb background, const BalloonStyle &style, bool grabbed = true)
{
    QImage beneath;
    if (grabbed) {
        beneath = QImage(kSize.width, kSize.height, QImage::Format_RGB32);
        beneath.fill(background);
    }
    testApplication();
    return composeBalloon(beneath, kSize, bpAboveRight, style, {QColor(kFill), QColor(kOutline), Qt::black},
                          QToolTip::font(), QStringLiteral("Preferences"))
        .convertToFormat(QImage::Format_ARGB32);
}

// Pixels outside where the balloon covers the screen that are not the background.
int touchedOutside(const QImage &img, const QRegion &covered, QRgb background)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            n += !covered.contains(QPoint(x, y)) && img.pixel(x, y) != background;
    }
    return n;
}

} // namespace

TEST(BalloonPicture, ShadowDithersTheScreenBeneath)
{
    const BalloonStyle style;
    for (QRgb background : {kWhite, kDark}) {
        SCOPED_TRACE(background);
        const QImage img = picture(background, style);
        // Right of the body, inside its shadow: every other pixel black, the rest as the screen was.
        int black = 0;
        for (int y = 18; y < kSize.height - 29; ++y) {
            for (int x = kSize.width - 8; x < kSize.width; ++x) {
                const bool even = ((x + y) & 1) == 0;
                EXPECT_EQ(img.pixel(x, y), even ? kBlack : background) << x << "," << y;
                black += even;
            }
        }
        EXPECT_GT(black, 50);
        // The body in the hint colour, framed; the corner beyond the rounded body as the screen was.
        EXPECT_EQ(img.pixel(18, 25), kFill);
        EXPECT_EQ(img.pixel(15, 25), kOutline);
        EXPECT_EQ(img.pixel(15, 0), background);
        EXPECT_EQ(img.pixel(kSize.width - 1, 0), background);
        EXPECT_EQ(touchedOutside(img, balloonRegion(kSize, bpAboveRight, style, true), background), 0);
    }
}

TEST(BalloonPicture, NoShadowWithoutDepthOrScreen)
{
    BalloonStyle flat;
    flat.shadowDepth = 0;
    const QImage img = picture(kWhite, flat);
    const QRegion shape = balloonRegion(kSize, bpAboveRight, flat, true);
    EXPECT_EQ(shape, balloonRegion(kSize, bpAboveRight, flat, false));
    EXPECT_EQ(touchedOutside(img, shape, kWhite), 0);
    EXPECT_EQ(img.pixel(kSize.width - 16, 30), kFill);

    // Nothing grabbed: no shadow, and outside the shape nothing is drawn.
    const BalloonStyle style;
    const QImage bare = picture(kWhite, style, false);
    const QRegion body = balloonRegion(kSize, bpAboveRight, style, false);
    EXPECT_EQ(touchedOutside(bare, body, 0x00000000), 0);
    EXPECT_FALSE(body.contains(QPoint(kSize.width - 4, 30)));
    EXPECT_TRUE(balloonRegion(kSize, bpAboveRight, style, true).contains(QPoint(kSize.width - 4, 30)));
}

TEST(BalloonPicture, RectangleHasSquareCorners)
{
    BalloonStyle square;
    square.shape = bsRectangle;
    const QImage img = picture(kWhite, square);
    EXPECT_EQ(img.pixel(15, 0), kOutline);
    EXPECT_EQ(img.pixel(16, 1), kFill);
    // The pointer is the same: its tip 8 pixels above the bottom-left corner.
    EXPECT_EQ(img.pixel(0, kSize.height - 8), kOutline);
    EXPECT_EQ(picture(kWhite, BalloonStyle()).pixel(0, kSize.height - 8), kOutline);
}
