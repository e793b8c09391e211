// The clock's own table of spoken times. Each language says the time as a radio time signal or a
// talking clock of its country does: English and Spanish on the 12-hour dial, the others on the
// 24-hour one, numbers in words so that every speech engine reads them the same way.
#include "voice/TimePhrases.h"

#include "common/LanguageCode.h"

#include <array>
#include <cctype>

namespace {

using Words = std::array<const char *, 21>; // 0 to 20

std::string englishNumber(int n)
{
    static constexpr Words ones = {"zero",     "one",      "two",      "three",   "four",    "five",
                                   "six",      "seven",    "eight",    "nine",    "ten",     "eleven",
                                   "twelve",   "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
                                   "eighteen", "nineteen", "twenty"};
    if (n <= 20)
        return ones[n];
    static constexpr std::array<const char *, 6> tens = {"", "", "twenty", "thirty", "forty", "fifty"};
    std::string words = tens[n / 10];
    if (n % 10)
        words += std::string(" ") + ones[n % 10];
    return words;
}

// As the recorded clips say it: the hour, then o'clock, "oh" and a digit, or the minutes.
std::string english(int hour, int minute)
{
    const int dial = hour % 12 == 0 ? 12 : hour % 12;
    std::string words = englishNumber(dial);
    if (minute == 0)
        return words + " o'clock";
    if (minute <= 9)
        return words + " oh " + englishNumber(minute);
    return words + " " + englishNumber(minute);
}

std::string germanNumber(int n)
{
    static constexpr Words ones = {"null",     "eins",     "zwei",     "drei",     "vier",     "fünf",
                                   "sechs",    "sieben",   "acht",     "neun",     "zehn",     "elf",
                                   "zwölf",    "dreizehn", "vierzehn", "fünfzehn", "sechzehn", "siebzehn",
                                   "achtzehn", "neunzehn", "zwanzig"};
    if (n <= 20)
        return ones[n];
    static constexpr std::array<const char *, 6> tens = {"", "", "zwanzig", "dreißig", "vierzig", "fünfzig"};
    if (n % 10 == 0)
        return tens[n / 10];
    // The units come first: einundzwanzig, siebenundvierzig.
    const std::string units = n % 10 == 1 ? "ein" : ones[n % 10];
    return units + "und" + tens[n / 10];
}

std::string german(int hour, int minute)
{
    // "ein Uhr", not "eins Uhr"; the minute keeps "eins" (sieben Uhr eins).
    std::string words = (hour == 1 ? std::string("ein") : germanNumber(hour)) + " Uhr";
    if (minute != 0)
        words += " " + germanNumber(minute);
    return words;
}

// Hours and minutes are feminine: une heure, sept heures une, vingt et une heures.
std::string frenchNumber(int n)
{
    static constexpr Words ones = {"zéro",     "une",      "deux",     "trois",  "quatre", "cinq",
                                   "six",      "sept",     "huit",     "neuf",   "dix",    "onze",
                                   "douze",    "treize",   "quatorze", "quinze", "seize",  "dix-sept",
                                   "dix-huit", "dix-neuf", "vingt"};
    if (n <= 20)
        return ones[n];
    static constexpr std::array<const char *, 6> tens = {"", "", "vingt", "trente", "quarante", "cinquante"};
    const int units = n % 10;
    if (units == 0)
        return tens[n / 10];
    if (units == 1)
        return std::string(tens[n / 10]) + " et une";
    return std::string(tens[n / 10]) + "-" + ones[units];
}

std::string french(int hour, int minute)
{
    std::string words = frenchNumber(hour) + (hour <= 1 ? " heure" : " heures");
    if (minute != 0)
        words += " " + frenchNumber(minute);
    return words;
}

std::string spanishNumber(int n)
{
    static constexpr Words ones = {"cero",      "uno",        "dos",     "tres",   "cuatro",    "cinco",
                                   "seis",      "siete",      "ocho",    "nueve",  "diez",      "once",
                                   "doce",      "trece",      "catorce", "quince", "dieciséis", "diecisiete",
                                   "dieciocho", "diecinueve", "veinte"};
    static constexpr std::array<const char *, 10> twenties = {
        "veinte",      "veintiuno",  "veintidós",   "veintitrés", "veinticuatro",
        "veinticinco", "veintiséis", "veintisiete", "veintiocho", "veintinueve"};
    if (n <= 20)
        return ones[n];
    if (n < 30)
        return twenties[n - 20];
    static constexpr std::array<const char *, 6> tens = {"",        "",         "veinte",
                                                         "treinta", "cuarenta", "cincuenta"};
    if (n % 10 == 0)
        return tens[n / 10];
    return std::string(tens[n / 10]) + " y " + ones[n % 10];
}

std::string spanish(int hour, int minute)
{
    const int dial = hour % 12 == 0 ? 12 : hour % 12;
    std::string words = dial == 1 ? std::string("la una") : "las " + spanishNumber(dial);
    if (minute == 0)
        return words + " en punto";
    return words + " y " + spanishNumber(minute);
}

std::string italianNumber(int n)
{
    static constexpr Words ones = {
        "zero",        "uno",      "due",    "tre",         "quattro",  "cinque",     "sei",
        "sette",       "otto",     "nove",   "dieci",       "undici",   "dodici",     "tredici",
        "quattordici", "quindici", "sedici", "diciassette", "diciotto", "diciannove", "venti"};
    if (n <= 20)
        return ones[n];
    static constexpr std::array<const char *, 6> tens = {"", "", "venti", "trenta", "quaranta", "cinquanta"};
    std::string words = tens[n / 10];
    const int units = n % 10;
    if (units == 0)
        return words;
    // The tens lose their vowel before uno and otto (ventuno, trentotto); tre takes an accent (ventitré).
    if (units == 1 || units == 8)
        words.pop_back();
    return words + (units == 3 ? "tré" : ones[units]);
}

std::string italian(int hour, int minute)
{
    std::string words = hour == 0   ? std::string("mezzanotte")
                        : hour == 1 ? std::string("l'una")
                                    : "le " + italianNumber(hour);
    if (minute == 0)
        return hour == 0 ? words : words + " in punto";
    return words + " e " + italianNumber(minute);
}

std::string dutchNumber(int n)
{
    static constexpr Words ones = {"nul",      "een",       "twee",     "drie",     "vier",    "vijf",
                                   "zes",      "zeven",     "acht",     "negen",    "tien",    "elf",
                                   "twaalf",   "dertien",   "veertien", "vijftien", "zestien", "zeventien",
                                   "achttien", "negentien", "twintig"};
    if (n <= 20)
        return ones[n];
    static constexpr std::array<const char *, 6> tens = {"", "", "twintig", "dertig", "veertig", "vijftig"};
    if (n % 10 == 0)
        return tens[n / 10];
    // The units come first, joined by "en", which takes a diaeresis after an e: tweeëntwintig.
    const std::string units = ones[n % 10];
    return units + (units.back() == 'e' ? "ën" : "en") + tens[n / 10];
}

std::string dutch(int hour, int minute)
{
    std::string words = dutchNumber(hour) + " uur";
    if (minute != 0)
        words += " " + dutchNumber(minute);
    return words;
}

// Minutes are masculine (e um), hours feminine (uma hora, vinte e duas horas). Portugal spells 16, 17
// and 19 its own way.
std::string portugueseNumber(int n, bool feminine, bool portugal)
{
    static constexpr Words ones = {"zero",    "um",       "dois",    "três",   "quatro",    "cinco",
                                   "seis",    "sete",     "oito",    "nove",   "dez",       "onze",
                                   "doze",    "treze",    "catorze", "quinze", "dezesseis", "dezessete",
                                   "dezoito", "dezenove", "vinte"};
    auto unit = [&](int u) -> std::string {
        if (feminine && u == 1)
            return "uma";
        if (feminine && u == 2)
            return "duas";
        if (portugal && u == 16)
            return "dezasseis";
        if (portugal && u == 17)
            return "dezassete";
        if (portugal && u == 19)
            return "dezanove";
        return ones[u];
    };
    if (n <= 20)
        return unit(n);
    static constexpr std::array<const char *, 6> tens = {"", "", "vinte", "trinta", "quarenta", "cinquenta"};
    if (n % 10 == 0)
        return tens[n / 10];
    return std::string(tens[n / 10]) + " e " + unit(n % 10);
}

std::string portuguese(int hour, int minute, bool portugal)
{
    std::string words;
    if (hour == 0)
        words = "meia-noite";
    else if (hour == 12)
        words = "meio-dia";
    else
        words = portugueseNumber(hour, true, portugal) + (hour == 1 ? " hora" : " horas");
    if (minute != 0)
        words += " e " + portugueseNumber(minute, false, portugal);
    return words;
}

// The region part of a code ("PT" from "pt_PT.UTF-8" or "pt-pt"), in capitals.
std::string regionOf(std::string_view code)
{
    const auto start = code.find_first_of("_-");
    if (start == std::string_view::npos)
        return {};
    std::string region;
    for (std::size_t i = start + 1; i < code.size() && std::isalpha(static_cast<unsigned char>(code[i])); ++i)
        region += static_cast<char>(std::toupper(static_cast<unsigned char>(code[i])));
    return region;
}

// The languages of the table, by their primary code; Portuguese also looks at the region.
struct Sayer
{
    const char *code;
    std::string (*say)(std::string_view language, int hour, int minute);
};

constexpr Sayer kSayers[] = {
    {"en", [](std::string_view, int h, int m) { return english(h, m); }},
    {"de", [](std::string_view, int h, int m) { return german(h, m); }},
    {"fr", [](std::string_view, int h, int m) { return french(h, m); }},
    {"es", [](std::string_view, int h, int m) { return spanish(h, m); }},
    {"it", [](std::string_view, int h, int m) { return italian(h, m); }},
    {"nl", [](std::string_view, int h, int m) { return dutch(h, m); }},
    {"pt", [](std::string_view code, int h, int m) { return portuguese(h, m, regionOf(code) == "PT"); }},
};

const Sayer *sayerOf(std::string_view language)
{
    const std::string primary = primaryLanguage(language);
    for (const Sayer &sayer : kSayers) {
        if (primary == sayer.code)
            return &sayer;
    }
    return nullptr;
}

} // namespace

bool TimePhrases::knows(std::string_view language)
{
    return sayerOf(language) != nullptr;
}

std::optional<std::string> TimePhrases::phrase(std::string_view language, int hour, int minute)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    const Sayer *sayer = sayerOf(language);
    if (!sayer)
        return std::nullopt;
    return sayer->say(language, hour, minute);
}
