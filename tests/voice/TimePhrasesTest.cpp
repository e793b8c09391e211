// The spoken-time table: each language's words at the minute forms that differ (o'clock, one digit,
// a compound), noon and midnight, and every time of the day said differently from every other.
#include "voice/TimePhrases.h"

#include "common/LanguageCode.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

TEST(TimePhrasesTest, EachLanguageSaysTheTime)
{
    struct Case
    {
        const char *language;
        int hour, minute;
        const char *words;
    };
    const Case cases[] = {
        // English as the clips say it, on the 12-hour dial.
        {"en", 0, 0, "twelve o'clock"},
        {"en", 12, 0, "twelve o'clock"},
        {"en", 7, 5, "seven oh five"},
        {"en", 13, 1, "one oh one"},
        {"en", 7, 10, "seven ten"},
        {"en", 19, 20, "seven twenty"},
        {"en", 19, 45, "seven forty five"},
        {"en", 0, 30, "twelve thirty"},
        {"en_GB.UTF-8", 23, 59, "eleven fifty nine"},
        // German on the 24-hour dial: "ein Uhr", units before tens.
        {"de", 0, 0, "null Uhr"},
        {"de", 12, 0, "zwölf Uhr"},
        {"de", 7, 5, "sieben Uhr fünf"},
        {"de", 1, 1, "ein Uhr eins"},
        {"de", 7, 10, "sieben Uhr zehn"},
        {"de_AT", 19, 21, "neunzehn Uhr einundzwanzig"},
        {"de", 0, 30, "null Uhr dreißig"},
        {"de", 23, 59, "dreiundzwanzig Uhr neunundfünfzig"},
        // French: feminine one, "heure" for zero and one, "et une" in the tens.
        {"fr", 0, 0, "zéro heure"},
        {"fr", 12, 0, "douze heures"},
        {"fr", 7, 5, "sept heures cinq"},
        {"fr", 1, 1, "une heure une"},
        {"fr", 21, 21, "vingt et une heures vingt et une"},
        {"fr_CA", 17, 17, "dix-sept heures dix-sept"},
        {"fr", 0, 30, "zéro heure trente"},
        {"fr", 23, 59, "vingt-trois heures cinquante-neuf"},
        // Spanish on the 12-hour dial: "la una", "en punto".
        {"es", 0, 0, "las doce en punto"},
        {"es", 12, 0, "las doce en punto"},
        {"es", 7, 5, "las siete y cinco"},
        {"es", 13, 1, "la una y uno"},
        {"es", 7, 16, "las siete y dieciséis"},
        {"es_MX", 19, 21, "las siete y veintiuno"},
        {"es", 0, 30, "las doce y treinta"},
        {"es", 22, 45, "las diez y cuarenta y cinco"},
        // Italian on the 24-hour dial: mezzanotte, l'una, elided tens, ventitré.
        {"it", 0, 0, "mezzanotte"},
        {"it", 12, 0, "le dodici in punto"},
        {"it", 7, 5, "le sette e cinque"},
        {"it", 1, 1, "l'una e uno"},
        {"it", 21, 23, "le ventuno e ventitré"},
        {"it", 0, 30, "mezzanotte e trenta"},
        {"it", 19, 48, "le diciannove e quarantotto"},
        // Dutch on the 24-hour dial: units before tens, "ën" after an e.
        {"nl", 0, 0, "nul uur"},
        {"nl", 12, 0, "twaalf uur"},
        {"nl", 7, 5, "zeven uur vijf"},
        {"nl", 1, 1, "een uur een"},
        {"nl_BE", 22, 22, "tweeëntwintig uur tweeëntwintig"},
        {"nl", 0, 30, "nul uur dertig"},
        {"nl", 21, 43, "eenentwintig uur drieënveertig"},
        // Portuguese on the 24-hour dial: feminine hours, meia-noite and meio-dia, Portugal's spelling.
        {"pt", 0, 0, "meia-noite"},
        {"pt", 12, 0, "meio-dia"},
        {"pt", 7, 5, "sete horas e cinco"},
        {"pt_BR", 1, 1, "uma hora e um"},
        {"pt", 22, 22, "vinte e duas horas e vinte e dois"},
        {"pt", 0, 30, "meia-noite e trinta"},
        {"pt_BR", 16, 16, "dezesseis horas e dezesseis"},
        {"pt-PT", 16, 19, "dezasseis horas e dezanove"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        EXPECT_EQ(TimePhrases::phrase(c.language, c.hour, c.minute).value_or("(none)"), c.words);
    }
}

TEST(TimePhrasesTest, EveryTimeOfTheDialIsSaidInWordsOfItsOwn)
{
    // A slip in a table of numbers (a word missing, two minutes alike) shows as two times said alike
    // or a time with digits or doubled spaces in it.
    for (const char *language : {"en", "de", "fr", "es", "it", "nl", "pt", "pt_PT"}) {
        SCOPED_TRACE(language);
        const bool twelveHour = std::string(language) == "en" || std::string(language) == "es";
        std::map<std::string, int> said;
        for (int hour = 0; hour < (twelveHour ? 12 : 24); ++hour) {
            for (int minute = 0; minute < 60; ++minute) {
                const std::string words = TimePhrases::phrase(language, hour, minute).value_or("");
                ASSERT_FALSE(words.empty()) << hour << ":" << minute;
                EXPECT_EQ(words.find_first_of("0123456789"), std::string::npos) << words;
                EXPECT_EQ(words.find("  "), std::string::npos) << words;
                EXPECT_NE(words.back(), ' ') << words;
                const auto [it, fresh] = said.emplace(words, hour * 60 + minute);
                EXPECT_TRUE(fresh) << "\"" << words << "\" for " << hour << ":" << minute << " and "
                                   << it->second / 60 << ":" << it->second % 60;
            }
        }
        if (twelveHour) { // the afternoon is said as the morning
            EXPECT_EQ(TimePhrases::phrase(language, 19, 5), TimePhrases::phrase(language, 7, 5));
        }
    }
}

TEST(TimePhrasesTest, OtherLanguagesAndTimesAreNotInTheTable)
{
    for (const char *language : {"sv", "ja_JP.UTF-8", "", "C", "e"})
        EXPECT_FALSE(TimePhrases::knows(language)) << language;
    EXPECT_FALSE(TimePhrases::phrase("sv", 7, 5));
    EXPECT_FALSE(TimePhrases::phrase("en", 24, 0));
    EXPECT_FALSE(TimePhrases::phrase("de", 7, 60));
    EXPECT_TRUE(TimePhrases::knows("DE_de.utf8@euro"));
    EXPECT_EQ(primaryLanguage("pt-BR"), "pt");
}
