// The amount of a run at an hourly rate, its text, and the numbers read from what the user typed.
#include "timers/MoneyAmount.h"
#include "timers/TimerText.h"

#include "tests/support/TempFolder.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr std::int64_t hms(int h, int m, int s)
{
    return ((h * 60LL + m) * 60 + s) * 1000;
}

} // namespace

TEST(Money, AmountsOfRuns)
{
    struct Case
    {
        double rate;
        std::int64_t elapsed;
        const char *text;
    };
    const Case cases[] = {
        {10, hms(1, 30, 0), "$15.00"},        // 10 × (1 + 30 × 0.016667) = 15.0001
        {100, hms(0, 59, 59), "$99.97"},      // 99.97373, not $100.00 (the constants are not 1/60 and 1/3600)
        {0, hms(5, 0, 0), "$0.00"},           // rate 0
        {12.5, hms(1, 0, 0), "$12.50"},       //
        {1234.567, hms(1, 0, 0), "$1234.57"}, // no thousands separator
        {7.5, hms(0, 0, 0), "$0.00"},         //
        {-3, hms(1, 0, 0), "-$3.00"},         // a negative rate
        {10, hms(30, 0, 0), "$300.00"},       // a run longer than a day counts all its hours
        {10, hms(1, 0, 0) + 999, "$10.00"},   // seconds are whole
    };
    for (const Case &c : cases)
        EXPECT_EQ(moneyText(moneyAmount(c.rate, c.elapsed)), c.text) << c.rate << " " << c.elapsed;
}

TEST(Money, TextRoundsToTheCent)
{
    EXPECT_EQ(moneyText(0.005), "$0.01");
    EXPECT_EQ(moneyText(0.004999), "$0.00");
    EXPECT_EQ(moneyText(0.0004), "$0.00");
    EXPECT_EQ(moneyText(0.125), "$0.13"); // half away from zero, not to the even cent
    EXPECT_EQ(moneyText(0.375), "$0.38");
    EXPECT_EQ(moneyText(9.995), "$9.99"); // 9.99499999999999957 in binary
    EXPECT_EQ(moneyText(99999.999), "$100000.00");
    EXPECT_EQ(moneyText(-0.001), "$0.00");
    EXPECT_EQ(moneyText(1e20), "$100000000000000000000.00");
}

TEST(Money, AmountIsKeptToTheSixByteReal)
{
    // 40 significant bits: the amount differs from the double only past the 12th digit.
    const double amount = moneyAmount(1.0 / 3.0, hms(1, 0, 0));
    EXPECT_NE(amount, 1.0 / 3.0);
    EXPECT_NEAR(amount, 1.0 / 3.0, 1e-12);
}

TEST(TimerText, Durations)
{
    EXPECT_EQ(durationText(0), "00:00:00");
    EXPECT_EQ(durationText(1999), "00:00:01");
    EXPECT_EQ(durationText(hms(23, 59, 59)), "23:59:59");
    EXPECT_EQ(durationText(hms(25, 0, 7)), "25:00:07");
    EXPECT_EQ(durationText(-500), "00:00:00");
}

TEST(TimerText, Numbers)
{
    EXPECT_EQ(readInteger("75"), 75);
    EXPECT_EQ(readInteger(" 5"), 5);
    EXPECT_EQ(readInteger("-1"), -1);
    EXPECT_EQ(readInteger("+3"), 3);
    for (const char *bad : {"", " ", "-", "a", "5 ", "1a", "0x1", "$1"})
        EXPECT_EQ(readInteger(bad), std::nullopt) << bad;

    EXPECT_EQ(readFloat("12.50"), 12.5);
    EXPECT_EQ(readFloat(" 7.5 "), 7.5);
    EXPECT_EQ(readFloat("00.00"), 0.0);
    EXPECT_EQ(readFloat(".5"), 0.5);
    EXPECT_EQ(readFloat("-2"), -2.0);
    EXPECT_EQ(readFloat("1e3"), 1000.0);
    for (const char *bad : {"", "   ", "12,50", "abc", "inf", "nan", "1e999", "12.5x", "$5", "0x10"})
        EXPECT_EQ(readFloat(bad), std::nullopt) << bad;
}

TEST(TimerText, RatesReadTheSameWhateverTheLocale)
{
    // A locale with a decimal comma: the machine's own, else one compiled for the test.
    TempFolder locales;
    const char *comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!comma &&
        std::system(
            ("localedef -i de_DE -f UTF-8 " + locales.file("de_DE.UTF-8") + " >/dev/null 2>&1").c_str()) ==
            0) {
        setenv("LOCPATH", locales.path().c_str(), 1);
        comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        unsetenv("LOCPATH");
    }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(readFloat("12.50"), 12.5);
    EXPECT_EQ(readFloat("12,50"), std::nullopt);
    EXPECT_EQ(moneyText(12.5), "$12.50");
    std::setlocale(LC_NUMERIC, "C");
}
