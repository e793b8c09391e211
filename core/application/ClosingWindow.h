// What the close sequence asks of the main window: its ordinary close, its placement, hiding it.
#pragma once

class ClosingWindow
{
public:
    virtual ~ClosingWindow() = default;
    // Close the window through its ordinary close (which saves), as the Exit button does.
    virtual void closeWindow() = 0;
    // The window's placement into the settings, unless it is minimized. False when the placement could
    // not be read: a close is then refused.
    virtual bool writePlacement() = 0;
    virtual void hideWindow() = 0;
    // The display has gone: the placement the window had last goes into the settings, without asking
    // the window system anything.
    virtual void writeLastPlacement() {}
    // The program ends: after the events in hand, or at once without asking the windows again.
    enum class End { AfterEvents, Now };
    virtual void endProgram(End when) = 0;
};
