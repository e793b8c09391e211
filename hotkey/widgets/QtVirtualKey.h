// Qt's key codes and modifiers as the virtual-key codes and modifier flags of a hot key.
#pragma once

#include <Qt>

#include <cstdint>
#include <optional>

namespace QtVirtualKey {

// The virtual key of a Qt key; a shifted symbol gives the key it is on ("!" the 1 key, as on a US
// keyboard) and the keypad modifier the number-pad keys. None for keys that have no virtual key.
std::optional<std::uint8_t> fromQtKey(int key, Qt::KeyboardModifiers modifiers);
std::uint8_t modifierFlags(Qt::KeyboardModifiers modifiers);

} // namespace QtVirtualKey
