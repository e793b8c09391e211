// What the options dialog says beside the controls a Wayland session limits: the title-bar options
// (they reach X11 windows only) and Stay on Top (the desktop decides). Nothing is said on an X11 desktop.
#pragma once

class QLabel;
class QWidget;

namespace SessionNotes {

// Beside the title-bar options: through XWayland they reach the programs that run through it; as a
// native Wayland program, or with no X11 display at all, they reach none.
QLabel *titleBar(QWidget *parent);

// Beside Stay on Top, on a Wayland session.
QLabel *stayOnTop(QWidget *parent);

} // namespace SessionNotes
