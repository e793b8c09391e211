// Asking the window manager to take a window's title bar away and bring it back.
#pragma once

class QWidget;

// Sets _MOTIF_WM_HINTS on the window: all decorations, or only a border (window managers drop the
// title only when neither title nor resize handles are asked for; resizing stays allowed).
// Changing Qt's window flags instead would unmap the window. Returns false off X11.
bool setTitleBarShown(QWidget *window, bool shown);
