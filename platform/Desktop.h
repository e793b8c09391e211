// The other programs' windows on the desktop, as the alarms reach them.
#pragma once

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
};
