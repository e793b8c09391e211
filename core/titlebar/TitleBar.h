// The title-bar clock: the time and the free resources appended to the title of the window the user
// works in, and that window's own title given back when the user moves on.
#pragma once

#include "core/settings/TClockSettings.h"
#include "platform/Desktop.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TitleBar
{
public:
    TitleBar(Desktop &desktop, const TClockSettings &settings);

    // Tick step 2, run while TitleBarClock or TitleBarRes is on (and at once when the desktop tells
    // of another active window or a new title): picks the window to decorate and writes its title
    // when it needs writing. displayText is the clock's display text of this tick.
    void TitleBarStep(const std::string &displayText);
    // Part of tick step 3, right after the digital text was updated: the title shows the new time.
    void DisplayStep();
    // The window decorated last gets its own title back and the state starts again empty: both
    // options were switched off, or the clock ends.
    void restore();

    // The longest title written, in characters; a longer one is shortened so the suffix shows whole.
    static constexpr std::size_t kTitleChars = 99;
    static std::string decorate(const std::string &title, const std::string &suffix);

    // State kept between ticks.
    WindowId LastTitleWindow = 0;
    std::string SavedTitle; // held whole, so giving it back never shortens it
    std::string DecoratedTitle;
    std::uint16_t LastResPercent = 0;

    // Values of the current tick.
    std::uint16_t ResPercent = 0;
    std::string TitleSuffix;
    WindowId TitleWindow = 0;

private:
    void writeDecorated();

    Desktop &m_desktop;
    const TClockSettings &m_settings;
    bool m_gaveBackLeftTitles = false;
};
