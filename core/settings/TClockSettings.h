// The live settings of the clock: the 25 fields in their order, and the hot-key pair beside them.
#pragma once

#include "common/TColor.h"

#include <cstdint>
#include <string>

// Zero-filled before loading: all flags false, numbers 0, texts empty. Texts are cut by characters
// (WaveFile 100, FontName 40, FontStyle 15).
struct TClockSettings
{
    bool Digital = false;
    bool PlayVoice = false;
    std::int16_t HowOften = 0;
    bool PlayWave = false;
    std::string WaveFile;
    std::int16_t BeforeAfter = 0;
    std::string FontName;
    std::string FontStyle;
    std::int16_t BevelOuter = 0;
    std::int16_t BevelInner = 0;
    std::int16_t BevelWidth = 0;
    std::int16_t BorderWidth = 0;
    std::int16_t ScaleBase = 0;
    TColor FontColor = 0;
    TColor DisplayColor = 0;
    TColor FaceColor = 0;
    bool StayOnTop = false;
    bool AutoStart = false;
    bool ShowSec = false;
    bool TitleBarRes = false;
    bool TitleBarClock = false;
    std::int16_t AllWindows = 0;
    bool ShowHints = false;
    bool BHints = false;
    bool SpeedBar = false;

    bool operator==(const TClockSettings &) const = default;
};

struct HotKeySettings
{
    bool UseHotKey = false;
    std::uint16_t HotKey = 0;

    bool operator==(const HotKeySettings &) const = default;
};

inline constexpr std::size_t kWaveFileChars = 100;
inline constexpr std::size_t kFontNameChars = 40;
inline constexpr std::size_t kFontStyleChars = 15;
