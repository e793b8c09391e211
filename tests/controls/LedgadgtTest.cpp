// The LED label widget on off-screen grabs: sizes, colon cells, unlit segments, repaints.
#include "controls/widgets/Ledgadgt.h"

#include "tests/support/TestApplication.h"

#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Tests build a TLEDLabel, set its properties and check its size, its property values or the exact
// pixels it renders. grabOf turns the widget into an image, pixelsOf collects the pixels of one
// colour in a range of columns, and pixelsNot counts what differs from the background, so together
// they show both what is drawn and that nothing else is. PaintCounter serves the one test about
// when painting happens. The fixture makes the QApplication before a label is built, as Qt
// requires.
constexpr QRgb kBack = 0xFF000000;
constexpr QRgb kLit = 0xFF00FF00;
constexpr QRgb kUnlit = 0xFF004000;

QImage grabOf(QWidget &w)
{
    // A fixed format gives each pixel an alpha of 0xFF, so colours compare exactly with the opaque
    // constants above and two grabs can be compared whole.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of one colour inside columns [left, right).
PixelSet pixelsOf(const QImage &img, QRgb colour, int left, int right)
{
    PixelSet found;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = left; x < right; ++x) {
            if (img.pixel(x, y) == colour)
                found.insert({x, y});
        }
    }
    return found;
}

int pixelsNot(const QImage &img, QRgb colour, int left, int right)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = left; x < right; ++x)
            n += img.pixel(x, y) != colour;
    }
    return n;
}

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint;
        // False lets the event go on to the label, which still has to paint itself.
        return false;
    }
    int paints = 0;
};

class LedgadgtTest : public testing::Test
{
protected:
    void SetUp() override { testApplication(); }
};

} // namespace

TEST_F(LedgadgtTest, SizesItselfToTheGrid)
{
    TLEDLabel track;
    EXPECT_EQ(track.size(), QSize(75, 31));
    EXPECT_EQ(track.columns(), 4);
    EXPECT_EQ(track.rows(), 1);
    track.move(10, 20);
    track.setColumns(2);
    // Two cells of 17 pixels give 34; the position set by move() must survive the resize.
    EXPECT_EQ(track.geometry(), QRect(10, 20, 34, 30));

    TLEDLabel position;
    position.setDrawMode(dmLine);
    position.setSegmentSize(1);
    position.setColumns(5);
    EXPECT_EQ(position.size(), QSize(45, 20));
    EXPECT_EQ(position.sizeHint(), QSize(45, 20));
    // A value above the range is clamped: 99 becomes 16.
    position.setSegmentSize(99);
    EXPECT_EQ(position.segmentSize(), 16);
}

TEST_F(LedgadgtTest, ColonCellShowsOnlyItsDots)
{
    // Polygon cells at SegmentSize 2: x = 2, 19, 36, 53, 70; the colon is the third.
    TLEDLabel poly;
    poly.setColumns(5);
    poly.setCaption("12:34");
    const QImage img = grabOf(poly);
    const PixelSet dots = {{42, 10}, {43, 10}, {42, 11}, {43, 11}, {42, 16}, {43, 16}, {42, 17}, {43, 17}};
    EXPECT_EQ(pixelsOf(img, kLit, 36, 53), dots);
    // Eight is the two 2x2 dots and nothing more, so no unlit segments show behind a colon; the
    // digit to its left does show them.
    EXPECT_EQ(pixelsNot(img, kBack, 36, 53), 8);
    EXPECT_GT(pixelsOf(img, kUnlit, 19, 36).size(), 50u);

    // The CD player's position read-out: one-pixel lines, cells 8 apart from x = 1.
    TLEDLabel lines;
    lines.setDrawMode(dmLine);
    lines.setSegmentSize(1);
    lines.setColumns(5);
    lines.setCaption("12:34");
    const QImage thin = grabOf(lines);
    EXPECT_EQ(pixelsOf(thin, kLit, 17, 25), (PixelSet{{21, 5}, {21, 9}}));
    EXPECT_EQ(pixelsNot(thin, kBack, 17, 25), 2);
    // The top bar of the "3" runs from x = 25 + 2 to just before 25 + 6.
    EXPECT_EQ(thin.pixel(27, 2), kLit);
    EXPECT_EQ(thin.pixel(30, 2), kLit);
    EXPECT_EQ(thin.pixel(31, 2), kBack);
}

TEST_F(LedgadgtTest, UnlitInTheBackgroundColourDrawsNothing)
{
    TLEDLabel l;
    l.setUnlitColor(0x000000);
    l.setCaption("@ ;");
    // These three characters light no segment, so with the unlit ones in black the whole image
    // stays background.
    EXPECT_EQ(pixelsNot(grabOf(l), kBack, 0, l.width()), 0);

    l.setCaption("18");
    const QImage img = grabOf(l);
    const std::size_t lit = pixelsOf(img, kLit, 0, l.width()).size();
    EXPECT_GT(lit, 100u);
    // Each pixel that is not background is a lit one, so no unlit segment leaves a trace.
    EXPECT_EQ(pixelsNot(img, kBack, 0, l.width()), static_cast<int>(lit));

    // Painting straight on the screen gives the same pixels.
    l.setDrawOnScreen(true);
    EXPECT_EQ(grabOf(l), img);
}

TEST_F(LedgadgtTest, LowerCaseLooksLikeUpperCase)
{
    TLEDLabel lower;
    lower.setCaption("hora");
    TLEDLabel upper;
    upper.setCaption("HORA");
    EXPECT_EQ(grabOf(lower), grabOf(upper));
    // And the colours are those set.
    upper.setLitColor(0x0000FF);
    // Colours are set with red in the low byte, so 0x0000FF shows up as the QRgb 0xFFFF0000.
    EXPECT_FALSE(pixelsOf(grabOf(upper), 0xFFFF0000, 0, upper.width()).empty());
}

TEST_F(LedgadgtTest, NewCaptionIsPaintedAtOnce)
{
    TLEDLabel l;
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    // Paints caused by showing the window must be over before counting starts.
    QTest::qWait(20);
    PaintCounter counter(&l);
    l.setCaption("42");
    EXPECT_EQ(counter.paints, 1); // before the event loop has run again
    // Setting the same text again causes no repaint.
    l.setCaption("42");
    EXPECT_EQ(counter.paints, 1);
    // At most 255 characters are kept.
    l.setCaption(QString(300, 'A'));
    EXPECT_EQ(l.caption().size(), 255);
}

TEST_F(LedgadgtTest, PropertiesByName)
{
    TLEDLabel l;
    EXPECT_TRUE(l.setProperty("Caption", "07"));
    EXPECT_EQ(l.caption(), "07");
    EXPECT_TRUE(l.setProperty("Columns", 2));
    EXPECT_EQ(l.size(), QSize(34, 30));
    EXPECT_TRUE(l.setProperty("DrawMode", QVariant::fromValue(dmLine)));
    EXPECT_EQ(l.drawMode(), dmLine);
    EXPECT_EQ(l.property("UnlitColor").toInt(), 0x004000);
}
