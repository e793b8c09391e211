// Stored colours become the colours painted: RGB as stored, system colours from the palette.
#include "controls/widgets/ColorResolve.h"
#include "controls/widgets/ReadableSelection.h"

#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

TEST(ColorResolve, RgbAndSystemColours)
{
    testApplication();
    QPalette pal;
    pal.setColor(QPalette::Base, QColor(1, 2, 3));
    pal.setColor(QPalette::WindowText, QColor(4, 5, 6));
    pal.setColor(QPalette::Highlight, QColor(7, 8, 9));
    pal.setColor(QPalette::Button, QColor(10, 11, 12));

    EXPECT_EQ(ColorToRGB(0x00FF8040, pal), QColor(0x40, 0x80, 0xFF)); // 0x00BBGGRR
    EXPECT_EQ(ColorToRGB(0, pal), QColor(0, 0, 0));
    EXPECT_EQ(ColorToRGB(systemColor(COLOR_WINDOW), pal), QColor(1, 2, 3));
    EXPECT_EQ(ColorToRGB(-6, pal), QColor(1, 2, 3));
    EXPECT_EQ(ColorToRGB(systemColor(COLOR_WINDOWFRAME), pal), QColor(4, 5, 6));
    EXPECT_EQ(ColorToRGB(systemColor(COLOR_ACTIVECAPTION), pal), QColor(7, 8, 9));
    EXPECT_EQ(ColorToRGB(systemColor(COLOR_BTNFACE), pal), QColor(10, 11, 12));
    // A number no system colour has (a damaged settings file) paints as window text.
    EXPECT_EQ(ColorToRGB(-1000, pal), QColor(4, 5, 6));
    EXPECT_EQ(ColorToRGB(std::numeric_limits<TColor>::min(), pal), QColor(4, 5, 6));
    EXPECT_EQ(colorToRgbValue(systemColor(COLOR_WINDOW), pal), rgbColor(1, 2, 3));
}

// Selected text keeps its colour where it reads on the highlight, else takes the palette's text colour,
// else black or white; the highlight itself never changes.
TEST(ColorResolve, SelectedTextReadsOnItsHighlight)
{
    testApplication();
    struct Case
    {
        QColor highlight, highlighted, text, expected;
    };
    const Case cases[] = {
        {QColor(48, 140, 198), Qt::white, Qt::black, Qt::black},             // light Fusion: 3.7:1
        {QColor(42, 130, 218), Qt::black, QColor(238, 238, 238), Qt::black}, // a dark scheme: 5.3:1
        {QColor(0, 0, 128), Qt::white, Qt::black, Qt::white},                // navy: kept
        {QColor(120, 120, 120), QColor(150, 150, 150), QColor(140, 140, 140), Qt::black}, // neither reads
    };
    for (const Case &c : cases) {
        QPalette palette;
        palette.setColor(QPalette::Highlight, c.highlight);
        palette.setColor(QPalette::HighlightedText, c.highlighted);
        palette.setColor(QPalette::Text, c.text);
        const QPalette mended = ReadableSelection::mended(palette);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(mended.color(group, QPalette::HighlightedText), c.expected)
                << c.highlight.name().toStdString();
            EXPECT_EQ(mended.color(group, QPalette::Highlight), c.highlight);
        }
    }
}
