// The working copy's changes: texts cut by characters as the settings record holds them.
#include "options/OptionsWorkingCopy.h"

#include "common/Utf8.h"
#include "options/OptionsRules.h"

void OptionsWorkingCopy::chooseInterval(int index)
{
    if (const auto minutes = IntervalMinutesAt(index))
        m_settings.HowOften = *minutes;
}

bool OptionsWorkingCopy::waveFileFits(const std::string &name)
{
    return utf8Length(name) <= kWaveFileChars;
}

bool OptionsWorkingCopy::setWaveFile(const std::string &name)
{
    // A cut path names another file, and the clock would play the default sound in its place.
    if (!waveFileFits(name))
        return false;
    m_settings.WaveFile = name;
    return true;
}

void OptionsWorkingCopy::setFontName(const std::string &name, const std::string &styleText)
{
    m_settings.FontName = std::string(utf8CutChars(name, kFontNameChars));
    setFontStyle(styleText);
}

void OptionsWorkingCopy::setFontStyle(const std::string &styleText)
{
    m_settings.FontStyle = std::string(utf8CutChars(styleText, kFontStyleChars));
}

std::optional<std::int16_t> OptionsWorkingCopy::setBevelOuter(const std::string &text)
{
    const auto code = BevelCodeOf(text);
    if (code)
        m_settings.BevelOuter = *code;
    return code;
}

std::optional<std::int16_t> OptionsWorkingCopy::setBevelInner(const std::string &text)
{
    const auto code = BevelCodeOf(text);
    if (code)
        m_settings.BevelInner = *code;
    return code;
}
