// Asking the window manager to take a window's title bar away and bring it back.
#pragma once

#include <QRect>

class QWidget;

// Sets _MOTIF_WM_HINTS on the window: all decorations, or only a border (window managers drop the
// title only when neither title nor resize handles are asked for; resizing stays allowed).
// Changing Qt's window flags instead would unmap the window. Returns false off X11.
bool setTitleBarShown(QWidget *window, bool shown);

// Where the window's client area is on the screen as the X server has it. The toolkit's own idea of
// it comes from the window manager's notices, which some window managers get wrong (icewm reports a
// stay-on-top window a title bar's height too low); off X11 this is the toolkit's geometry.
QRect clientGeometryOnScreen(const QWidget *window);

// Asks the window manager to keep the window above the others, or no longer: a _NET_WM_STATE request for
// a window it manages (in place, the window stays mapped), the property itself for one not mapped yet
// (Qt merges it into what it sets when it maps the window). Qt's own flag change would make the window
// anew at its next show, losing the decorations set above. Returns false off X11.
bool setStaysOnTop(QWidget *window, bool above);

// Brings an open window to the front and gives it the keyboard, restoring it when minimized.
void raiseWindow(QWidget *window);
