// The desktop as the clock reaches it: other programs' windows (closed, minimized, their titles), the
// window the user works in, and the free resources.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// A top-level window of any program; 0 is no window.
using WindowId = std::uint32_t;

class Desktop
{
public:
    virtual ~Desktop() = default;

    // Asks every top-level window of the process to close, as its Close menu item would; nothing is
    // killed and the program may ask the user first. Returns the number of windows asked.
    virtual int closeWindowsOfProcess(int pid) = 0;

    // Shows the process's first windows minimized (iconified) instead of normal: the windows that
    // appear within the next few seconds are iconified as soon as they are seen.
    virtual void minimizeWindowsOfProcess(int pid) = 0;

    // The window the user is working in, 0 when there is none.
    virtual WindowId activeWindow() = 0;
    // The window that owns a dialog, 0 when the window is no program's dialog.
    virtual WindowId ownerWindow(WindowId window) = 0;
    // A window's title in UTF-8; empty when it has none or is gone.
    virtual std::string windowTitle(WindowId window) = 0;
    // The title the window gave itself: its title without the decoration a clock wrote over it (this
    // clock, another one running on the display, or one that ended without giving it back).
    virtual std::string ownWindowTitle(WindowId window) = 0;
    // Writes a title over the window's own. The first write keeps the window's own title, which
    // restoreWindowTitle puts back; a title the window gives itself meanwhile becomes its own. A
    // window that another running clock decorates is left to that clock: one clock decorates a
    // window at a time, so two never stack their suffixes.
    virtual void setWindowTitle(WindowId window, const std::string &title) = 0;
    // The window's own title again, exactly as the window had it; nothing when it was never written.
    virtual void restoreWindowTitle(WindowId window) = 0;
    // Windows still decorated by a clock that has ended without giving their titles back (it crashed
    // or was killed) get their own titles back.
    virtual void giveBackLeftTitles() = 0;

    // The free resources in percent (0..100): the memory still available.
    virtual int freeResourcesPercent() = 0;

    // What the title listener is told of. Nothing followed, the desktop's changes cost the clock
    // nothing: no event of another program's focus change or of the free memory reaches it.
    struct Following
    {
        bool activeWindow = false;  // another active window (and the watched window's title)
        bool freeResources = false; // the whole percent of the free resources, within a second
        bool operator==(const Following &) const = default;
    };
    virtual void follow(Following what) = 0;

    // Called from the event loop when what is followed may have changed; an empty function stops the
    // calls.
    virtual void setTitleListener(std::function<void()> listener) = 0;
    // The one window whose title changes are told (0: none).
    virtual void watchTitle(WindowId window) = 0;
};
