// The language part of a language code, as locales, the speech service and the settings write them.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

// "de" from "de_AT.UTF-8", "de-AT" or "DE"; "" when the code starts with no letter.
inline std::string primaryLanguage(std::string_view code)
{
    std::string language;
    for (const char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return language;
}
