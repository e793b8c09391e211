// The chooser's capture rules, apart from any widget so they can be checked case by case.
#include "hotkey/KeyCapture.h"

namespace {

// Without a mouse these keep their meaning, or the keyboard could never leave the chooser.
constexpr KeyCode kNavigation[] = {
    Key::VK_TAB,
    Key::VK_RETURN,
    Key::VK_UP,
    Key::VK_DOWN,
    Key::make(Key::VK_TAB, Key::kShift),
    Key::make(Key::VK_UP, Key::kAlt),
    Key::make(Key::VK_DOWN, Key::kAlt),
};

// These keep their meaning with a mouse too, so that the keyboard alone can always move on from the
// chooser, cancel the dialog and press its default button. None of them can be a hot key (the
// engine accepts typing keys only with Ctrl or Alt), so nothing that could be chosen is lost.
constexpr KeyCode kAlwaysNavigation[] = {
    Key::VK_TAB, Key::make(Key::VK_TAB, Key::kShift), Key::VK_RETURN,
    0x1B, // Esc
};

} // namespace

namespace KeyCapture {

std::optional<KeyCode> keyDown(std::uint8_t virtualKey, std::uint8_t modifierFlags, MousePresence mouse)
{
    const KeyCode code = Key::make(virtualKey, modifierFlags & Key::kModifierFlags);
    for (const KeyCode k : kAlwaysNavigation) {
        if (code == k)
            return std::nullopt;
    }
    if (mouse == MousePresence::Absent) {
        for (const KeyCode k : kNavigation) {
            if (code == k)
                return std::nullopt;
        }
    }
    if (virtualKey == Key::VK_SHIFT || virtualKey == Key::VK_CONTROL || virtualKey == Key::VK_MENU)
        return std::nullopt;
    return code;
}

MouseOutcome mouse(MouseButton button, MouseAction action, std::uint8_t modifierFlags, MousePresence presence)
{
    std::uint8_t vk = 0;
    switch (button) {
    case MouseButton::Left:
        vk = Key::VK_LBUTTON;
        break;
    case MouseButton::Right:
        vk = Key::VK_RBUTTON;
        break;
    case MouseButton::Middle:
        vk = Key::VK_MBUTTON;
        break;
    case MouseButton::Other:
        return {};
    }
    const bool modified = (modifierFlags & Key::kModifierFlags) != 0;
    const bool plainLeft = button == MouseButton::Left && !modified;
    if (action == MouseAction::Release)
        return plainLeft ? MouseOutcome{} : MouseOutcome{MouseOutcome::Swallowed};
    if (action == MouseAction::Press && plainLeft)
        return {};
    if (const auto code = keyDown(vk, modifierFlags, presence))
        return {MouseOutcome::Taken, *code};
    return {MouseOutcome::Swallowed};
}

} // namespace KeyCapture
