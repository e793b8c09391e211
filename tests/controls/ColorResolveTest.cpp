// Stored colours become the colours painted: RGB as stored, system colours from the palette.
#include "controls/widgets/ColorResolve.h"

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
