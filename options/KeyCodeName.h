// The name of a stored hot-key code, shown while the options dialog has no key chooser of its own.
#pragma once

#include <cstdint>
#include <string>

// Low byte a Windows virtual-key code, high byte the modifiers 0x01 Ctrl, 0x02 Alt, 0x04 Shift:
// "Ctrl+Alt+T" for 852. Empty for 0 (no key).
std::string KeyCodeName(std::uint16_t code);
