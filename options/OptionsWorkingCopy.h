// The options dialog's working copy of the settings: what each control changes, kept from the running
// clock until OK.
#pragma once

#include "core/settings/TClockSettings.h"

#include <cstdint>
#include <optional>
#include <string>

class OptionsWorkingCopy
{
public:
    // The whole live record, copied when the dialog is shown.
    explicit OptionsWorkingCopy(const TClockSettings &live) : m_settings(live) {}

    const TClockSettings &settings() const { return m_settings; }

    // A check box: the setting := checked.
    void setFlag(bool TClockSettings::*field, bool checked) { m_settings.*field = checked; }
    // An entry of the interval list; no entry (-1) leaves the interval as it is.
    void chooseInterval(int index);
    // The wave file's name. One longer than the setting holds (100 characters) is refused: the setting
    // keeps its value, and false says so.
    bool setWaveFile(const std::string &name);
    static bool waveFileFits(const std::string &name);
    void setBeforeAfter(std::int16_t code) { m_settings.BeforeAfter = code; }
    void setAllWindows(std::int16_t code) { m_settings.AllWindows = code; }
    void setDigital(bool digital) { m_settings.Digital = digital; }

    // The font name box changed: the name and the style box's text are taken, cut to their lengths.
    void setFontName(const std::string &name, const std::string &styleText);
    // The style box changed: its text is taken as it is (cut to 15 characters), known or not.
    void setFontStyle(const std::string &styleText);
    // A bevel box's text: a known one sets the code and returns it; any other text changes nothing.
    std::optional<std::int16_t> setBevelOuter(const std::string &text);
    std::optional<std::int16_t> setBevelInner(const std::string &text);
    void setBevelWidth(std::int16_t width) { m_settings.BevelWidth = width; }
    void setBorderWidth(std::int16_t width) { m_settings.BorderWidth = width; }

    void setFontColor(TColor c) { m_settings.FontColor = c; }
    void setDisplayColor(TColor c) { m_settings.DisplayColor = c; }
    void setFaceColor(TColor c) { m_settings.FaceColor = c; }

private:
    TClockSettings m_settings;
};
