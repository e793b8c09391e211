// The options dialog's rules and working copy without a widget: the sample's room, the interval list,
// the style and wave-file texts.
#include "options/OptionsRules.h"
#include "options/OptionsWorkingCopy.h"

#include <gtest/gtest.h>

namespace {

// One frame around the sample and the height that must remain inside it. The bevels are stored
// codes, with 0 for None. The text also becomes the test's name, so it must be unique and made of
// letters, digits or underscores.
struct InnerHeightCase
{
    const char *what;
    int border, bevel;
    std::int16_t outer, inner;
    int expected;
};

class SampleInnerHeightTest : public ::testing::TestWithParam<InnerHeightCase>
{
};

TEST_P(SampleInnerHeightTest, OnTheSixtyNinePixelSample)
{
    const InnerHeightCase &c = GetParam();
    EXPECT_EQ(SampleInnerHeight(69, c.border, c.bevel, c.outer, c.inner), c.expected) << c.what;
}

// The rule is the height less two borders less two or four bevel widths: 69 - 10 - 20 = 39 with
// both bevels on, and 69 - 10 - 10 = 49 with the inner one off, even if the outer is off too.
// Nothing is cut off at zero: 69 - 200 - 400 = -531.
INSTANTIATE_TEST_SUITE_P(Cases, SampleInnerHeightTest,
                         ::testing::Values(InnerHeightCase{"BothBevelsCountFour", 5, 5, 1, 2, 39},
                                           InnerHeightCase{"InnerNoneCountsTwo", 5, 5, 1, 0, 49},
                                           InnerHeightCase{"BothNoneStillCountTwo", 5, 5, 0, 0, 49},
                                           InnerHeightCase{"BorderHundredGoesNegative", 100, 2, 2, 0, -135},
                                           InnerHeightCase{"WidestFrame", 100, 100, 2, 2, -531}),
                         [](const auto &param) { return std::string(param.param.what); });

TEST(OptionsRulesTest, IntervalListMapsBothWays)
{
    const std::int16_t minutes[] = {1, 5, 10, 15, 30, 60};
    // The table must grow together with kIntervalCount, which bounds the reads from it.
    for (int i = 0; i < kIntervalCount; ++i) {
        EXPECT_EQ(IntervalIndexOf(minutes[i]), i);
        EXPECT_EQ(IntervalMinutesAt(i), minutes[i]);
    }
    // Values off the list give no index; they are not rounded to the nearest entry.
    for (const std::int16_t other : {0, 7, 20, -1})
        EXPECT_EQ(IntervalIndexOf(other), std::nullopt) << other;
    // -1 is what a combo box reports when nothing is selected, and 6 is one past the last entry.
    EXPECT_EQ(IntervalMinutesAt(-1), std::nullopt);
    EXPECT_EQ(IntervalMinutesAt(6), std::nullopt);
}

// Choosing "no entry" must not overwrite an interval the list cannot show. A real choice replaces
// it: index 3 is 15 minutes.
TEST(OptionsRulesTest, StoredIntervalSevenIsKeptUntilAnEntryIsChosen)
{
    TClockSettings live;
    live.HowOften = 7;
    OptionsWorkingCopy copy(live);
    copy.chooseInterval(-1);
    EXPECT_EQ(copy.settings().HowOften, 7);
    copy.chooseInterval(3);
    EXPECT_EQ(copy.settings().HowOften, 15);
}

// The texts must match exactly, including case, and anything else gives no value instead of a
// default. FontStyleNameOf takes bold first, then italic.
TEST(OptionsRulesTest, BevelAndStyleTexts)
{
    EXPECT_EQ(BevelCodeOf("None"), 0);
    EXPECT_EQ(BevelCodeOf("Lowered"), 1);
    EXPECT_EQ(BevelCodeOf("Raised"), 2);
    EXPECT_EQ(BevelCodeOf("raised"), std::nullopt);
    EXPECT_EQ(BevelNameOf(2), "Raised");
    EXPECT_EQ(BevelNameOf(3), std::nullopt);
    EXPECT_EQ(FontStyleNameOf(true, true), "BoldItalic");
    EXPECT_EQ(FontStyleNameOf(false, true), "Italic");
    EXPECT_EQ(FontStyleNameOf(true, false), "Bold");
    EXPECT_EQ(FontStyleNameOf(false, false), "Regular");
}

TEST(OptionsRulesTest, UnknownStyleTextIsStoredCutToFifteenCharacters)
{
    OptionsWorkingCopy copy{TClockSettings{}};
    copy.setFontStyle("Fancy");
    EXPECT_EQ(copy.settings().FontStyle, "Fancy");
    // Name and style are set together and each is cut to its own limit, 40 and 15 characters.
    copy.setFontName(std::string(50, 'N'), "ExtraBoldCondensedItalic");
    EXPECT_EQ(copy.settings().FontName, std::string(40, 'N'));
    EXPECT_EQ(copy.settings().FontStyle, "ExtraBoldConden");
    // A bevel text that is none of the three changes nothing.
    EXPECT_EQ(copy.setBevelOuter("Sunken"), std::nullopt);
    EXPECT_EQ(copy.settings().BevelOuter, 0);
    EXPECT_EQ(copy.setBevelInner("Raised"), 2);
    EXPECT_EQ(copy.settings().BevelInner, 2);
}

// Unlike the font texts, a path is refused and not cut, since a shortened path would name a
// different file. The return value tells the caller which it was.
TEST(OptionsRulesTest, WaveFileLongerThanTheSettingHoldsIsRefusedAndTheOldOneKept)
{
    TClockSettings live;
    live.WaveFile = "/sounds/chime.wav";
    OptionsWorkingCopy copy(live);
    const std::string hundred = "/" + std::string(95, 'w') + ".wav";
    ASSERT_EQ(hundred.size(), 100u);
    EXPECT_TRUE(copy.setWaveFile(hundred));
    EXPECT_EQ(copy.settings().WaveFile, hundred);
    EXPECT_FALSE(copy.setWaveFile(hundred + "x"));
    EXPECT_EQ(copy.settings().WaveFile, hundred);
    // Characters are counted, not bytes: 100 two-byte letters fit.
    std::string accented;
    // Each letter is two bytes in UTF-8, so the accepted text has 200 bytes, and one letter more
    // makes 101 characters and is refused.
    for (int i = 0; i < 100; ++i)
        accented += "\xC3\xA9";
    EXPECT_TRUE(copy.setWaveFile(accented));
    EXPECT_FALSE(copy.setWaveFile(accented + "\xC3\xA9"));
}

// The working copy starts from the whole settings, so fields that were not changed through it must
// come out as they went in. Otherwise handing it over would reset them.
TEST(OptionsRulesTest, SpeedBarPassesThroughTheWorkingCopy)
{
    TClockSettings live;
    live.SpeedBar = true;
    live.ScaleBase = 66;
    OptionsWorkingCopy copy(live);
    copy.setDigital(true);
    // The flag is named by a pointer to the member, so one setter serves the various on/off
    // settings.
    copy.setFlag(&TClockSettings::StayOnTop, true);
    EXPECT_TRUE(copy.settings().SpeedBar);
    EXPECT_EQ(copy.settings().ScaleBase, 66);
    EXPECT_TRUE(copy.settings().StayOnTop);
}

// Face and font are opposites: exactly one of them can be changed for either kind.
TEST(OptionsRulesTest, DisplayKind)
{
    const DisplayKindState analog = DisplayKindOf(false);
    EXPECT_TRUE(analog.analogVisible);
    EXPECT_TRUE(analog.faceEnabled);
    EXPECT_FALSE(analog.fontEnabled);
    const DisplayKindState digital = DisplayKindOf(true);
    EXPECT_FALSE(digital.analogVisible);
    EXPECT_FALSE(digital.faceEnabled);
    EXPECT_TRUE(digital.fontEnabled);
}

// Surrounding spaces and a minus sign are accepted, but the rest must be digits to the end. The
// last bad text is a number too large for a 32-bit int, which gives no value instead of a wrapped
// one.
TEST(OptionsRulesTest, SpinTextAsWholeNumber)
{
    EXPECT_EQ(WholeNumberOf("12"), 12);
    EXPECT_EQ(WholeNumberOf(" 7 "), 7);
    EXPECT_EQ(WholeNumberOf("-3"), -3);
    for (const char *bad : {"", " ", "-", "1a", "0x10", "99999999999"})
        EXPECT_EQ(WholeNumberOf(bad), std::nullopt) << bad;
}

} // namespace
