// The desktop's language as the locale variables give it.
#include "voice/SpeechSettings.h"

#include <cstdlib>
#include <string_view>

std::string DesktopLanguage(const char *(*getenv)(const char *))
{
    auto lookUp = [getenv](const char *name) -> const char * {
        return getenv ? getenv(name) : std::getenv(name);
    };
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = lookUp(name);
        if (!value || !*value)
            continue;
        std::string_view locale(value);
        locale = locale.substr(0, locale.find_first_of(".@"));
        if (locale.empty() || locale == "C" || locale == "POSIX")
            return "en";
        return std::string(locale);
    }
    return "en";
}
