// The virtual-key codes the engine knows: each one's display name and the X keysym that stands for it.
#pragma once

#include "hotkey/KeyCode.h"

#include <cstdint>
#include <optional>
#include <string>

namespace VirtualKeys {

// The longest key name the engine hands out.
inline constexpr std::size_t kMaxNameLength = 30;

// The name of a key code: the modifiers in the order Ctrl, Alt, Shift, then the key ("Ctrl+Alt+T").
// A virtual key without a name of its own is named by its number ("Key 0xE5"); 0 has the empty name.
std::string name(KeyCode code);

// The keysym of a virtual key (the unshifted symbol of a US keyboard for the punctuation keys,
// the lower-case letter for the letters); 0 for the mouse buttons and the unknown codes.
std::uint32_t keysym(std::uint8_t virtualKey);

// The virtual key of a keysym (either case of a letter); none for a keysym no virtual key stands for.
std::optional<std::uint8_t> fromKeysym(std::uint32_t keysym);

// The X mouse button of VK_LBUTTON, VK_RBUTTON or VK_MBUTTON (1, 3, 2); 0 for any other code.
std::uint8_t mouseButton(std::uint8_t virtualKey);

} // namespace VirtualKeys
