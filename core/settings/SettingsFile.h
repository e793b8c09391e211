// The settings file "Horavox.ini": loading in the order of its table, and writing every key back.
#pragma once

#include "core/settings/SettingsKey.h"
#include "core/settings/SettingsLoadHost.h"
#include "core/settings/SettingsLoadView.h"
#include "core/settings/TClockSettings.h"

#include <bitset>
#include <optional>
#include <string>

class Profile;

inline constexpr const char *kSettingsFileName = "Horavox.ini";

class SettingsFile
{
public:
    explicit SettingsFile(Profile &profile);

    // Reads every key in the loader's order, doing at once what the loader does while reading: to the
    // main window (view) and to the application (host), in that one order.
    // A colour that is not an integer throws EConvertError, and the keys after it stay unread.
    void load(TClockSettings &settings, HotKeySettings &hotKey, SettingsLoadView &view,
              SettingsLoadHost &host);

    // Writes every key in the save order into the profile (in memory; the caller saves the file).
    // A key that was never read keeps its stored text until its value is set (markChanged), so a
    // start-up that stopped part-way does not overwrite settings it never loaded.
    void write(const TClockSettings &settings, const HotKeySettings &hotKey);

    // "Stay On Top" is read again at the end of the window's creation: "True" sets StayOnTop, any other
    // text leaves it as it is.
    void rereadStayOnTop(TClockSettings &settings) const;

    // The value of key was set by the user or by an alarm command since loading.
    void markChanged(SettingsKey key);
    // The whole record was set (the options dialog closed with OK).
    void markAllChanged();
    bool wasRead(SettingsKey key) const;

private:
    bool shouldWrite(SettingsKey key) const;

    Profile &m_profile;
    std::bitset<static_cast<std::size_t>(SettingsKey::Count)> m_read;
    std::bitset<static_cast<std::size_t>(SettingsKey::Count)> m_changed;
};

// The panel font's style for a "Style" text: "Bold", "Italic", "BoldItalic", "Regular"; any other text
// gives nothing, and the font keeps the style it has.
struct FontStyleBits
{
    bool bold = false;
    bool italic = false;
};
std::optional<FontStyleBits> FontStyleOf(const std::string &style);

// The colour text as a signed 32-bit decimal integer ("$" or "0x" hexadecimal too); throws EConvertError.
TColor ParseColorValue(const std::string &text);
