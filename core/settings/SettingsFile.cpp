// Reading and writing the settings keys, with the reading rules of the profile routines.
#include "core/settings/SettingsFile.h"

#include "common/EConvertError.h"
#include "common/Utf8.h"
#include "platform/Profile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr const char *kDisplay = "Display";
constexpr const char *kVoice = "Voice";
constexpr const char *kOptions = "Options";
constexpr const char *kFont = "Font";

std::size_t index(SettingsKey key)
{
    return static_cast<std::size_t>(key);
}

const char *boolText(bool value)
{
    return value ? "True" : "False";
}

// A value is read without blanks (or a carriage return) around it, so a text cut in the middle drops
// those it then ends with: the field holds what the file gives back after a save.
std::string cutChars(const std::string &text, std::size_t chars)
{
    std::string_view cut = utf8CutChars(text, chars);
    while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\t' || cut.back() == '\r'))
        cut.remove_suffix(1);
    return std::string(cut);
}

} // namespace

TColor ParseColorValue(const std::string &text)
{
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty() || s.size() > 16)
        throw EConvertError::notInteger(text);
    long long value = 0;
    for (const char c : s) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            throw EConvertError::notInteger(text);
        value = value * base + digit;
        if (value > 0xFFFFFFFFLL)
            throw EConvertError::notInteger(text);
    }
    if (negative)
        value = -value;
    // Hexadecimal texts may give the full 32-bit pattern; decimal ones must fit a signed integer.
    if (base == 16 && value > INT_MAX && !negative)
        return static_cast<TColor>(static_cast<std::uint32_t>(value));
    if (value < INT_MIN || value > INT_MAX)
        throw EConvertError::notInteger(text);
    return static_cast<TColor>(value);
}

std::optional<FontStyleBits> FontStyleOf(const std::string &style)
{
    if (style == "Bold")
        return FontStyleBits{true, false};
    if (style == "Italic")
        return FontStyleBits{false, true};
    if (style == "BoldItalic")
        return FontStyleBits{true, true};
    if (style == "Regular")
        return FontStyleBits{false, false};
    return std::nullopt;
}

SettingsFile::SettingsFile(Profile &profile) : m_profile(profile) {}

void SettingsFile::load(TClockSettings &s, HotKeySettings &hotKey, SettingsLoadView &view,
                        SettingsLoadHost &host)
{
    m_read.reset();
    m_changed.reset();
    auto text = [&](const char *section, const char *key, const char *def, SettingsKey k) {
        std::string value = m_profile.readString(section, key, def);
        m_read.set(index(k));
        return value;
    };
    auto flag = [&](const char *section, const char *key, const char *def, SettingsKey k) {
        return text(section, key, def, k) == "True";
    };
    auto number = [&](const char *section, const char *key, unsigned def, SettingsKey k) {
        const unsigned value = m_profile.readInt(section, key, def);
        m_read.set(index(k));
        return value;
    };
    auto colour = [&](const char *section, const char *key, const char *def, SettingsKey k) {
        const TColor value = ParseColorValue(m_profile.readString(section, key, def));
        m_read.set(index(k));
        return value;
    };

    s.Digital = flag(kDisplay, "Digital", "True", SettingsKey::Digital);
    if (!s.Digital)
        view.showAnalogClock();
    s.PlayVoice = flag(kVoice, "Play Voice", "True", SettingsKey::PlayVoice);
    s.HowOften = static_cast<std::int16_t>(number(kVoice, "HowOften", 1, SettingsKey::HowOften));
    hotKey.UseHotKey = flag(kVoice, "UseHotKey", "True", SettingsKey::UseHotKey);
    hotKey.HotKey = static_cast<std::uint16_t>(number(kVoice, "HotKey", 852, SettingsKey::HotKey));
    if (hotKey.UseHotKey && hotKey.HotKey != 0)
        host.registerHotKey();
    s.PlayWave = flag(kVoice, "Play Wave", "False", SettingsKey::PlayWave);
    s.BeforeAfter = static_cast<std::int16_t>(number(kVoice, "BeforeAfter", 1, SettingsKey::BeforeAfter));
    s.WaveFile = cutChars(text(kVoice, "WaveFile", "", SettingsKey::WaveFile), kWaveFileChars);
    s.TitleBarClock = flag(kOptions, "Title Bar Clock", "True", SettingsKey::TitleBarClock);
    s.TitleBarRes = flag(kOptions, "Title Bar Res", "True", SettingsKey::TitleBarRes);
    s.AllWindows = flag(kOptions, "All Windows", "True", SettingsKey::AllWindows) ? 1 : 2;
    s.AutoStart = flag(kOptions, "Auto Start", "False", SettingsKey::AutoStart);
    s.ShowSec = flag(kOptions, "Show Sec", "False", SettingsKey::ShowSec);
    s.StayOnTop = flag(kOptions, "Stay On Top", "False", SettingsKey::StayOnTop);
    s.ShowHints = flag(kOptions, "Show Hints", "True", SettingsKey::ShowHints);
    s.BHints = flag(kOptions, "BHints", "True", SettingsKey::BHints);
    if (s.BHints)
        host.switchBalloonHintsOn();
    s.FontColor = colour(kFont, "Color", "8388608", SettingsKey::FontColor);
    view.setAnalogHandsColor(s.FontColor);
    s.FontName = cutChars(text(kFont, "Font Name", "Times New Roman", SettingsKey::FontName), kFontNameChars);
    s.FontStyle = cutChars(text(kFont, "Style", "Regular", SettingsKey::FontStyle), kFontStyleChars);
    s.DisplayColor = colour(kDisplay, "Color", "12632256", SettingsKey::DisplayColor);
    view.setAnalogBackColor(s.DisplayColor);
    s.FaceColor = colour(kDisplay, "FaceColor", "16777215", SettingsKey::FaceColor);
    view.setAnalogFaceColor(s.FaceColor);
    s.BevelOuter = static_cast<std::int16_t>(number(kDisplay, "BevelOuter", 2, SettingsKey::BevelOuter));
    s.BevelInner = static_cast<std::int16_t>(number(kDisplay, "BevelInner", 0, SettingsKey::BevelInner));
    s.BevelWidth = static_cast<std::int16_t>(number(kDisplay, "BevelWidth", 2, SettingsKey::BevelWidth));
    s.BorderWidth = static_cast<std::int16_t>(number(kDisplay, "BorderWidth", 0, SettingsKey::BorderWidth));
    // Only the exact text "False" hides the speed bar; the toggle then leaves SpeedBar false.
    if (text(kDisplay, "SpeedBar", "True", SettingsKey::SpeedBar) == "False") {
        s.SpeedBar = false;
        view.hideSpeedBar();
    } else {
        s.SpeedBar = true;
    }
}

void SettingsFile::rereadStayOnTop(TClockSettings &settings) const
{
    if (m_profile.readString(kOptions, "Stay On Top", "False") == "True")
        settings.StayOnTop = true;
}

void SettingsFile::markChanged(SettingsKey key)
{
    m_changed.set(index(key));
}

void SettingsFile::markAllChanged()
{
    m_changed.set();
}

bool SettingsFile::wasRead(SettingsKey key) const
{
    return m_read.test(index(key));
}

bool SettingsFile::shouldWrite(SettingsKey key) const
{
    return m_read.test(index(key)) || m_changed.test(index(key));
}

void SettingsFile::write(const TClockSettings &s, const HotKeySettings &hotKey)
{
    auto put = [&](SettingsKey k, const char *section, const char *key, const std::string &value) {
        if (shouldWrite(k))
            m_profile.writeString(section, key, value);
    };
    auto putBool = [&](SettingsKey k, const char *section, const char *key, bool value) {
        put(k, section, key, boolText(value));
    };
    auto putInt = [&](SettingsKey k, const char *section, const char *key, long long value) {
        put(k, section, key, std::to_string(value));
    };
    // The 16-bit fields are read as unsigned numbers, so they are written as the reader reads them
    // back: "HowOften=40000" stays 40000 in the file (-25536 in the field), rather than becoming a
    // "-25536" that the next start reads as 0.
    auto putNumber = [&](SettingsKey k, const char *section, const char *key, std::int16_t value) {
        putInt(k, section, key, static_cast<std::uint16_t>(value));
    };

    putBool(SettingsKey::Digital, kDisplay, "Digital", s.Digital);
    putBool(SettingsKey::PlayVoice, kVoice, "Play Voice", s.PlayVoice);
    putNumber(SettingsKey::HowOften, kVoice, "HowOften", s.HowOften);
    // The flag is read as "UseHotKey" and written as "UseHotkey" when true: one entry either way.
    if (hotKey.UseHotKey)
        put(SettingsKey::UseHotKey, kVoice, "UseHotkey", "True");
    else
        put(SettingsKey::UseHotKey, kVoice, "UseHotKey", "False");
    putInt(SettingsKey::HotKey, kVoice, "HotKey", hotKey.HotKey);
    putBool(SettingsKey::PlayWave, kVoice, "Play Wave", s.PlayWave);
    putNumber(SettingsKey::BeforeAfter, kVoice, "BeforeAfter", s.BeforeAfter);
    put(SettingsKey::WaveFile, kVoice, "WaveFile", s.WaveFile);
    putBool(SettingsKey::AutoStart, kOptions, "Auto Start", s.AutoStart);
    putBool(SettingsKey::TitleBarClock, kOptions, "Title Bar Clock", s.TitleBarClock);
    putBool(SettingsKey::TitleBarRes, kOptions, "Title Bar Res", s.TitleBarRes);
    putBool(SettingsKey::AllWindows, kOptions, "All Windows", s.AllWindows == 1);
    putBool(SettingsKey::ShowSec, kOptions, "Show Sec", s.ShowSec);
    putBool(SettingsKey::StayOnTop, kOptions, "Stay On Top", s.StayOnTop);
    putBool(SettingsKey::ShowHints, kOptions, "Show Hints", s.ShowHints);
    putBool(SettingsKey::BHints, kOptions, "BHints", s.BHints);
    put(SettingsKey::FontStyle, kFont, "Style", s.FontStyle);
    putInt(SettingsKey::FontColor, kFont, "Color", s.FontColor);
    put(SettingsKey::FontName, kFont, "Font Name", s.FontName);
    putInt(SettingsKey::DisplayColor, kDisplay, "Color", s.DisplayColor);
    putInt(SettingsKey::FaceColor, kDisplay, "FaceColor", s.FaceColor);
    putNumber(SettingsKey::BevelOuter, kDisplay, "BevelOuter", s.BevelOuter);
    putNumber(SettingsKey::BevelInner, kDisplay, "BevelInner", s.BevelInner);
    putNumber(SettingsKey::BevelWidth, kDisplay, "BevelWidth", s.BevelWidth);
    putNumber(SettingsKey::BorderWidth, kDisplay, "BorderWidth", s.BorderWidth);
    putBool(SettingsKey::SpeedBar, kDisplay, "SpeedBar", s.SpeedBar);
}
