// Quiet hours: the span with and without midnight in it, and the "HH:MM" texts it is stored as.
#include "voice/QuietHours.h"
#include "voice/SpeechSettings.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(QuietHoursTest, TheSpanIncludesItsStartNotItsEnd)
{
    struct Case
    {
        bool on;
        int from, to, minute;
        bool quiet;
    };
    const Case cases[] = {
        {true, 22 * 60, 7 * 60, 21 * 60 + 59, false}, {true, 22 * 60, 7 * 60, 22 * 60, true},
        {true, 22 * 60, 7 * 60, 23 * 60 + 59, true},  {true, 22 * 60, 7 * 60, 0, true},
        {true, 22 * 60, 7 * 60, 6 * 60 + 59, true},   {true, 22 * 60, 7 * 60, 7 * 60, false},
        {true, 13 * 60, 14 * 60, 13 * 60 + 30, true}, {true, 13 * 60, 14 * 60, 12 * 60, false},
        {true, 13 * 60, 14 * 60, 14 * 60, false},     {true, 0, 0, 0, false}, // from = to: no span
        {false, 22 * 60, 7 * 60, 23 * 60, false},
    };
    for (const Case &c : cases) {
        const QuietHours quiet{c.on, c.from, c.to};
        EXPECT_EQ(quiet.contains(c.minute), c.quiet) << c.from << "-" << c.to << " at " << c.minute;
    }
}

TEST(QuietHoursTest, OnlyATimeOfTheDayIsATime)
{
    EXPECT_EQ(ParseClockTime("22:00"), 22 * 60);
    EXPECT_EQ(ParseClockTime("7:05"), 7 * 60 + 5);
    EXPECT_EQ(ParseClockTime(" 07:00 "), 7 * 60);
    EXPECT_EQ(ParseClockTime("23:59"), 23 * 60 + 59);
    for (const char *bad :
         {"", "24:00", "12:60", "7", "7:5", "07:000", ":30", "123:00", "ab:cd", "-1:00", "7:05 PM", "07.00"})
        EXPECT_FALSE(ParseClockTime(bad)) << bad;
    EXPECT_EQ(ClockTimeText(7 * 60 + 5), "07:05");
    EXPECT_EQ(ClockTimeText(0), "00:00");
}

TEST(SpeechSettingsTest, TheDesktopLanguageComesFromTheLocaleVariables)
{
    struct Case
    {
        const char *all, *messages, *lang, *language;
    };
    const Case cases[] = {
        {nullptr, "de_AT.UTF-8@euro", "fr_FR.UTF-8", "de_AT"},
        {nullptr, nullptr, "fr_FR.UTF-8", "fr_FR"},
        {"it_IT.UTF-8", "de_DE", "fr_FR", "it_IT"},
        {"", "", "nl_NL", "nl_NL"},
        {nullptr, "C.UTF-8", "de_DE", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, nullptr, "en"},
    };
    for (const Case &c : cases) {
        static const Case *now;
        now = &c;
        const auto lookUp = [](const char *name) -> const char * {
            if (std::strcmp(name, "LC_ALL") == 0)
                return now->all;
            if (std::strcmp(name, "LC_MESSAGES") == 0)
                return now->messages;
            return std::strcmp(name, "LANG") == 0 ? now->lang : nullptr;
        };
        EXPECT_EQ(DesktopLanguage(lookUp), c.language);
    }
}
