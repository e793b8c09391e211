// Fuzzes the settings file: the profile reader and the settings load on it with any bytes, then a
// write, a save and a second load, which must give back the same settings and keep every other line.
#include "common/EConvertError.h"
#include "common/Utf8.h"
#include "core/settings/SettingsFile.h"
#include "fuzz/FuzzFolder.h"
#include "platform/Profile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What the loader did to the window while it read.
struct Host : SettingsLoadView, SettingsLoadHost
{
    int analog = 0, hotKeys = 0, balloons = 0, speedBarHidden = 0;
    std::vector<TColor> hands, back, face;
    void showAnalogClock() override { ++analog; }
    void registerHotKey() override { ++hotKeys; }
    void switchBalloonHintsOn() override { ++balloons; }
    void setAnalogHandsColor(TColor c) override { hands.push_back(c); }
    void setAnalogBackColor(TColor c) override { back.push_back(c); }
    void setAnalogFaceColor(TColor c) override { face.push_back(c); }
    void hideSpeedBar() override { ++speedBarHidden; }
};

struct Loaded
{
    TClockSettings settings;
    HotKeySettings hotKey;
    Host host;
    std::string error; // the conversion error's text, when a colour stopped the load
};

Loaded load(SettingsFile &file)
{
    Loaded l;
    try {
        file.load(l.settings, l.hotKey, l.host, l.host);
    } catch (const EConvertError &e) {
        l.error = e.what();
    }
    return l;
}

// The keys of the settings sections, and what a missing one gives.
struct Default
{
    const char *section;
    const char *key;
    std::function<bool(const Loaded &)> holds;
};

const std::vector<Default> &defaults()
{
    static const std::vector<Default> table = {
        {"Display", "Digital", [](const Loaded &l) { return l.settings.Digital; }},
        {"Voice", "Play Voice", [](const Loaded &l) { return l.settings.PlayVoice; }},
        {"Voice", "HowOften", [](const Loaded &l) { return l.settings.HowOften == 1; }},
        {"Voice", "UseHotKey", [](const Loaded &l) { return l.hotKey.UseHotKey; }},
        {"Voice", "HotKey", [](const Loaded &l) { return l.hotKey.HotKey == 852; }},
        {"Voice", "Play Wave", [](const Loaded &l) { return !l.settings.PlayWave; }},
        {"Voice", "BeforeAfter", [](const Loaded &l) { return l.settings.BeforeAfter == 1; }},
        {"Voice", "WaveFile", [](const Loaded &l) { return l.settings.WaveFile.empty(); }},
        {"Options", "Title Bar Clock", [](const Loaded &l) { return l.settings.TitleBarClock; }},
        {"Options", "Title Bar Res", [](const Loaded &l) { return l.settings.TitleBarRes; }},
        {"Options", "All Windows", [](const Loaded &l) { return l.settings.AllWindows == 1; }},
        {"Options", "Auto Start", [](const Loaded &l) { return !l.settings.AutoStart; }},
        {"Options", "Show Sec", [](const Loaded &l) { return !l.settings.ShowSec; }},
        {"Options", "Stay On Top", [](const Loaded &l) { return !l.settings.StayOnTop; }},
        {"Options", "Show Hints", [](const Loaded &l) { return l.settings.ShowHints; }},
        {"Options", "BHints", [](const Loaded &l) { return l.settings.BHints; }},
        {"Font", "Color", [](const Loaded &l) { return l.settings.FontColor == 8388608; }},
        {"Font", "Font Name", [](const Loaded &l) { return l.settings.FontName == "Times New Roman"; }},
        {"Font", "Style", [](const Loaded &l) { return l.settings.FontStyle == "Regular"; }},
        {"Display", "Color", [](const Loaded &l) { return l.settings.DisplayColor == 12632256; }},
        {"Display", "FaceColor", [](const Loaded &l) { return l.settings.FaceColor == 16777215; }},
        {"Display", "BevelOuter", [](const Loaded &l) { return l.settings.BevelOuter == 2; }},
        {"Display", "BevelInner", [](const Loaded &l) { return l.settings.BevelInner == 0; }},
        {"Display", "BevelWidth", [](const Loaded &l) { return l.settings.BevelWidth == 2; }},
        {"Display", "BorderWidth", [](const Loaded &l) { return l.settings.BorderWidth == 0; }},
        {"Display", "SpeedBar", [](const Loaded &l) { return l.settings.SpeedBar; }},
    };
    return table;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A line whose text before "=" is none of the settings keys: no write may touch it.
bool notOurs(std::string_view line)
{
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return true;
    const std::string_view key = trimmed(line.substr(0, eq));
    for (const Default &d : defaults())
        if (sameNoCase(key, d.key))
            return false;
    return !sameNoCase(key, "UseHotkey");
}

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        result.push_back(text.substr(0, nl));
        if (nl == std::string_view::npos)
            break;
        text.remove_prefix(nl + 1);
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFolder folder;
    const std::string path = folder.write(kSettingsFileName, data, size);
    const std::string_view original(reinterpret_cast<const char *>(data), size);

    Profile profile(path);
    check(profile.load());
    SettingsFile file(profile);
    Loaded first = load(file);
    const TClockSettings &s = first.settings;

    // A colour that is no integer stops the load with a message that names the text; nothing else does.
    if (!first.error.empty()) {
        check(first.error.starts_with("'") && first.error.ends_with("' is not a valid integer value"));
    } else {
        // Missing keys give their defaults; every field is within its range.
        for (const Default &d : defaults())
            if (!profile.hasKey(d.section, d.key))
                check(d.holds(first));
        check(s.AllWindows == 1 || s.AllWindows == 2);
        check(utf8Length(s.WaveFile) <= kWaveFileChars && utf8Length(s.FontName) <= kFontNameChars &&
              utf8Length(s.FontStyle) <= kFontStyleChars);
        // What was done while reading matches what was read.
        check(first.host.analog == (s.Digital ? 0 : 1));
        check(first.host.speedBarHidden == (s.SpeedBar ? 0 : 1));
        check(first.host.hotKeys == (first.hotKey.UseHotKey && first.hotKey.HotKey != 0 ? 1 : 0));
        check(first.host.balloons == (s.BHints ? 1 : 0));
        check(first.host.hands == std::vector<TColor>{s.FontColor});
        check(first.host.back == std::vector<TColor>{s.DisplayColor});
        check(first.host.face == std::vector<TColor>{s.FaceColor});
    }

    // A save, and the file read again, gives the same settings (or the same error).
    file.write(first.settings, first.hotKey);
    check(profile.save());
    const std::string saved = folder.read(kSettingsFileName);
    Profile again(path);
    check(again.load());
    SettingsFile file2(again);
    Loaded second = load(file2);
    check(second.error == first.error);
    if (first.error.empty()) {
        check(second.settings == first.settings);
        check(second.hotKey == first.hotKey);
    }

    // Every line that holds none of the settings keys is kept, in its order.
    const std::vector<std::string_view> before = lines(original);
    const std::vector<std::string_view> after = lines(saved);
    std::size_t at = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const std::string_view line = before[i];
        if (!notOurs(line))
            continue;
        // A last line without a line end gets the file's line end, which may be "\r\n".
        const bool lastWithoutEnd = i + 1 == before.size() && !original.ends_with('\n');
        const auto kept = [&](std::string_view found) {
            return found == line || (lastWithoutEnd && found.size() == line.size() + 1 &&
                                     found.starts_with(line) && found.back() == '\r');
        };
        while (at < after.size() && !kept(after[at]))
            ++at;
        check(at < after.size());
        ++at;
    }

    // Saving what was read back changes nothing.
    file2.write(second.settings, second.hotKey);
    check(again.save());
    check(folder.read(kSettingsFileName) == saved);
    return 0;
}
