// How a screen reader sees the main window: its controls, and while one is open, its pop-up menus.
#pragma once

struct QMetaObject;

namespace MainWindowAccessible {

// Installs the accessibility factory for the main window's class (the window passes its own, so this
// file needs no knowledge of it), once per program.
void install(const QMetaObject &windowClass);

} // namespace MainWindowAccessible
