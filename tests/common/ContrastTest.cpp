// The contrast of two colours and the choice of a colour that reads on a background.
#include "common/Contrast.h"

#include <gtest/gtest.h>

namespace {

// 0x00BBGGRR from the red, green and blue a picture tool shows.
constexpr TColor rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

} // namespace

TEST(Contrast, RatiosOfKnownPairs)
{
    struct Case
    {
        TColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {rgb(0, 0, 0), rgb(255, 255, 255), 21.0},         // the most there is
        {rgb(255, 255, 255), rgb(0, 0, 0), 21.0},         // either order
        {rgb(90, 90, 90), rgb(90, 90, 90), 1.0},          // a colour on itself
        {rgb(118, 118, 118), rgb(255, 255, 255), 4.542},  // the lightest grey text on white
        {rgb(119, 119, 119), rgb(255, 255, 255), 4.478},  // one step lighter is too light
        {rgb(0, 0, 128), rgb(61, 61, 61), 1.474},         // navy headings on a dark face
        {rgb(0, 0, 0), rgb(34, 32, 32), 1.295},           // black text on a dark list
        {rgb(128, 0, 0), rgb(192, 192, 192), 6.018},      // the clock's maroon on its grey
        {rgb(255, 0, 0), rgb(0, 0, 255), 2.149},          // channels weigh differently
    };
    for (const Case &c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.001) << std::hex << c.a << " on " << c.b;
    EXPECT_DOUBLE_EQ(relativeLuminance(rgb(0, 0, 0)), 0.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(rgb(255, 255, 255)), 1.0);
}

TEST(Contrast, AReadableColourKeepsThePreferredOneWhereItReads)
{
    const TColor black = rgb(0, 0, 0), white = rgb(255, 255, 255), paleText = rgb(220, 220, 220);
    struct Case
    {
        TColor preferred, background;
        double minimum;
        std::initializer_list<TColor> alternatives;
        TColor chosen;
    };
    const Case cases[] = {
        {black, rgb(240, 240, 240), kTextContrast, {paleText}, black},           // reads: kept
        {black, rgb(34, 32, 32), kTextContrast, {paleText}, paleText},           // the palette's text
        {black, rgb(34, 32, 32), kTextContrast, {rgb(90, 90, 90)}, white},       // none reads: white
        {white, rgb(250, 250, 200), kTextContrast, {}, black},                   // on pale yellow: black
        {rgb(60, 60, 60), rgb(53, 53, 53), kGraphicsContrast, {paleText}, paleText},
        {rgb(70, 120, 200), rgb(53, 53, 53), kGraphicsContrast, {}, white},      // 2.8 is too little
        {rgb(70, 120, 200), rgb(239, 239, 239), kGraphicsContrast, {}, rgb(70, 120, 200)},
    };
    for (const Case &c : cases) {
        const TColor chosen = readableColor(c.preferred, c.background, c.minimum, c.alternatives);
        EXPECT_EQ(chosen, c.chosen) << std::hex << c.preferred << " on " << c.background;
        EXPECT_GE(contrastRatio(chosen, c.background), c.minimum);
    }
    // Whatever the background, black or white reaches 4.5.
    for (int grey = 0; grey < 256; ++grey)
        EXPECT_GE(contrastRatio(readableColor(rgb(grey, grey, grey), rgb(grey, grey, grey), kTextContrast),
                                rgb(grey, grey, grey)),
                  kTextContrast)
            << grey;
}
