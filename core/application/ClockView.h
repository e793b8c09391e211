// What the application object asks of the main window: the clock it paints and the window itself,
// which the close sequence closes.
#pragma once

#include "core/application/ClosingWindow.h"
#include "core/settings/SettingsLoadView.h"
#include "core/tick/TickView.h"

// The two forms of applying the display settings: at the window's creation, and after the options
// dialog's OK (which also switches digital/analog, the analog colours and the stay-on-top flag).
enum class DisplayForm { Creation, Options };

class ClockView : public TickView, public SettingsLoadView, public ClosingWindow
{
public:
    virtual void ApplyDisplaySettings(DisplayForm form) = 0;
    // The window stays above the others, or not; it keeps its place and its title-bar state.
    virtual void setStayOnTop(bool onTop) = 0;
    // The stored placement of the main window, applied.
    virtual void RestorePlacement() = 0;
    // A second copy was started: the window is restored when minimized, else raised.
    virtual void bringToFront() = 0;
    // How often the clock must wake may have changed (seconds shown, title-bar options).
    virtual void wakeNeedsChanged() {}
};
