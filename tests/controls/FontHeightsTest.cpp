// The font at a cell height against the search the clock panel made before (every trial size a font of
// the toolkit's own, halving the range).
#include "controls/widgets/FontHeights.h"

#include "tests/support/TestApplication.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// The largest pixel size up to twice the height whose cell (ascent plus descent) is not higher; 1 when
// none is.
int byHalving(QFont f, int height)
{
    int low = 1, high = std::max(2, height * 2), size = 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        f.setPixelSize(mid);
        const QFontMetrics fm(f);
        if (fm.ascent() + fm.descent() <= height) {
            size = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return size;
}

QFont font(const char *family, bool bold, bool italic)
{
    QFont f{QString::fromLatin1(family)};
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

TEST(FontHeights, PixelSizesAreThoseOfAFullSearch)
{
    testApplication();
    for (const QFont &f : {font("Times New Roman", true, false), font("Arial", false, true),
                           font("Courier New", false, false)}) {
        FontHeights heights;
        heights.setFont(f);
        for (int height : {1, 2, 3, 7, 12, 19, 33, 40, 57, 64, 71, 99, 150, 40, 7}) {
            EXPECT_EQ(heights.fontFor(height).pixelSize(), byHalving(f, height))
                << f.family().toStdString() << " " << height;
        }
        EXPECT_EQ(heights.fontFor(-30).pixelSize(), 30);
        EXPECT_EQ(heights.fontFor(0), f);
    }
}

// The font fitting passes over a height whose rough width is a sixteenth (and 4 pixels) over the room:
// the estimate must stay well within that of the measured width, over the sizes a panel takes.
TEST(FontHeights, RoughWidthsStayNearTheMeasuredOnes)
{
    testApplication();
    const QString texts[] = {QStringLiteral("12:59 PM"), QStringLiteral("10:45:07"), QStringLiteral("Wednesday")};
    for (const QFont &f : {font("Times New Roman", false, false), font("Times New Roman", true, true),
                           font("Arial", false, false), font("Courier New", true, false),
                           font("DejaVu Sans", false, false), font("Special Elite", false, false)}) {
        FontHeights heights;
        heights.setFont(f);
        for (int height = 6; height <= 200; ++height) {
            for (const QString &text : texts) {
                const int exact = heights.width(text, height);
                const int rough = heights.roughWidth(text, height);
                EXPECT_LE(std::abs(rough - exact), std::max(2, exact / 25))
                    << f.family().toStdString() << " " << height << " " << text.toStdString();
            }
        }
    }
}
