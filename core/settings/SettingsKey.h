// The keys of the settings file, one per stored value, in the order the loader reads them.
#pragma once

enum class SettingsKey : int {
    Digital,
    PlayVoice,
    HowOften,
    UseHotKey,
    HotKey,
    PlayWave,
    BeforeAfter,
    WaveFile,
    TitleBarClock,
    TitleBarRes,
    AllWindows,
    AutoStart,
    ShowSec,
    StayOnTop,
    ShowHints,
    BHints,
    FontColor,
    FontName,
    FontStyle,
    DisplayColor,
    FaceColor,
    BevelOuter,
    BevelInner,
    BevelWidth,
    BorderWidth,
    SpeedBar,
    Count
};
