// How a screen reader sees the main window: its controls, and while one is open, its pop-up menus.
#pragma once

namespace MainWindowAccessible {

// Installs the accessibility factory for the main window, once per program.
void install();

} // namespace MainWindowAccessible
