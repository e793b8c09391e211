// What the key chooser takes as the new hot key when a key is pressed or a button clicked on it.
#pragma once

#include "hotkey/KeyCode.h"

#include <optional>

enum class MousePresence { Absent, Present };

namespace KeyCapture {

// A key pressed with the modifier flags held: the code it makes, or none when the key keeps its
// usual meaning (a modifier alone; Tab, Shift+Tab, Enter and Esc; without a mouse also the keys that
// move within the list).
std::optional<KeyCode> keyDown(std::uint8_t virtualKey, std::uint8_t modifierFlags, MousePresence mouse);

enum class MouseButton { Left, Right, Middle, Other };
enum class MouseAction { Press, DoubleClick, Release };

struct MouseOutcome
{
    enum Kind { Standard, Taken, Swallowed };
    Kind kind = Standard;
    KeyCode code = 0; // when Taken
    bool operator==(const MouseOutcome &) const = default;
};

// A right or middle press, a double click, and a left press with a modifier held make the button the
// hot key; their releases are swallowed; a plain left press and release open the list as usual.
MouseOutcome mouse(MouseButton button, MouseAction action, std::uint8_t modifierFlags,
                   MousePresence presence);

} // namespace KeyCapture
