// Which voice says the time: the recorded clips or the desktop's speech service, and in what language.
#pragma once

#include <string>

enum class SpeechKind { Clips, Desktop };

struct SpeechSettings
{
    SpeechKind Speech = SpeechKind::Clips;
    std::string Language; // a code such as "de" or "pt_BR"; empty: the desktop's own
    std::string Voice;    // a voice of the speech service; empty: the service's own for the language

    bool operator==(const SpeechSettings &) const = default;
};

// The desktop's own language from the environment (LC_ALL, then LC_MESSAGES, then LANG), as the
// code before the encoding ("de_AT" from "de_AT.UTF-8@euro"); "en" for the C and POSIX locales and
// when none is set. getenv: the lookup to use (the process environment when empty).
std::string DesktopLanguage(const char *(*getenv)(const char *) = nullptr);

// The language to speak: the chosen one, else the desktop's own.
inline std::string SpeechLanguage(const SpeechSettings &settings)
{
    return settings.Language.empty() ? DesktopLanguage() : settings.Language;
}
