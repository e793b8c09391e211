// Asking the window manager to take a window's title bar away and bring it back.
#pragma once

class QWidget;

// Sets _MOTIF_WM_HINTS on the window: all decorations, or a resizable border without a title.
// Changing Qt's window flags instead would unmap the window. Returns false off X11.
bool setTitleBarShown(QWidget *window, bool shown);
