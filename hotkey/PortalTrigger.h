// A hot key as the desktop's global shortcuts name it: the trigger text the desktop portal takes
// ("CTRL+ALT+t"), and the id the program gives its shortcut.
#pragma once

#include "hotkey/KeyCode.h"

#include <optional>
#include <string>

namespace PortalTrigger {

// "CTRL+ALT+t", "SHIFT+F11": the modifiers, then the key's keysym name. None for a mouse button or a key
// without a keysym, which a desktop shortcut cannot be.
std::optional<std::string> trigger(KeyCode code);

// The shortcut id of a macro name: lower case, words joined by "-" ("Announce Time" is "announce-time").
std::string shortcutId(const std::string &macroName);

} // namespace PortalTrigger
