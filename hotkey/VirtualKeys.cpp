// The virtual-key table: Windows virtual-key codes as the stored hot keys have them, named for the user.
#include "hotkey/VirtualKeys.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Translates virtual-key codes into user-visible names, X keysyms and X button numbers, and
// keysyms back into virtual keys. Names and keysyms both come from lookup(), which computes the
// regular ranges and searches the sorted table for the rest. The way back mirrors those ranges and
// then scans the same table, so a key added to the table works in both directions. A keysym of 0
// marks an entry that has none, such as a mouse button.
struct Entry
{
    std::uint8_t vk;
    const char *name;
    std::uint32_t keysym;
};

// Sorted by code. Letters and digits are filled in by lookup() below.
constexpr Entry kTable[] = {
    {0x01, "Left Button", 0},
    {0x02, "Right Button", 0},
    {0x03, "Break", 0xFF6B},
    {0x04, "Middle Button", 0},
    {0x08, "Backspace", 0xFF08},
    {0x09, "Tab", 0xFF09},
    {0x0C, "Clear", 0xFF0B},
    {0x0D, "Enter", 0xFF0D},
    {0x10, "Shift", 0xFFE1},
    {0x11, "Ctrl", 0xFFE3},
    {0x12, "Alt", 0xFFE9},
    {0x13, "Pause", 0xFF13},
    {0x14, "Caps Lock", 0xFFE5},
    {0x1B, "Esc", 0xFF1B},
    {0x20, "Space", 0x0020},
    {0x21, "Page Up", 0xFF55},
    {0x22, "Page Down", 0xFF56},
    {0x23, "End", 0xFF57},
    {0x24, "Home", 0xFF50},
    {0x25, "Left", 0xFF51},
    {0x26, "Up", 0xFF52},
    {0x27, "Right", 0xFF53},
    {0x28, "Down", 0xFF54},
    {0x29, "Select", 0xFF60},
    {0x2A, "Print", 0}, // the Print Screen key is VK_SNAPSHOT
    {0x2B, "Execute", 0xFF62},
    {0x2C, "Print Screen", 0xFF61},
    {0x2D, "Insert", 0xFF63},
    {0x2E, "Delete", 0xFFFF},
    {0x2F, "Help", 0xFF6A},
    {0x5B, "Left Windows", 0xFFEB},
    {0x5C, "Right Windows", 0xFFEC},
    {0x5D, "Application", 0xFF67},
    {0x6A, "Num *", 0xFFAA},
    {0x6B, "Num +", 0xFFAB},
    {0x6C, "Num Separator", 0xFFAC},
    {0x6D, "Num -", 0xFFAD},
    {0x6E, "Num Del", 0xFFAE},
    {0x6F, "Num /", 0xFFAF},
    {0x90, "Num Lock", 0xFF7F},
    {0x91, "Scroll Lock", 0xFF14},
    {0xBA, ";", 0x003B},
    {0xBB, "=", 0x003D},
    {0xBC, ",", 0x002C},
    {0xBD, "-", 0x002D},
    {0xBE, ".", 0x002E},
    {0xBF, "/", 0x002F},
    {0xC0, "`", 0x0060},
    {0xDB, "[", 0x005B},
    {0xDC, "\\", 0x005C},
    {0xDD, "]", 0x005D},
    {0xDE, "'", 0x0027},
};

constexpr std::uint32_t kKeypad0 = 0xFFB0; // XK_KP_0
constexpr std::uint32_t kF1 = 0xFFBE;      // XK_F1 .. XK_F35 follow on

// The name is a string of its own because many names are built on the fly rather than taken from
// the table.
struct Found
{
    std::string name;
    std::uint32_t keysym = 0;
};

Found lookup(std::uint8_t vk)
{
    // The name keeps the capital but the keysym is that of the unshifted letter: 'A', 0x41, gives
    // 0x61. Digits are the same number on both sides.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return {std::string(1, static_cast<char>(vk)),
                static_cast<std::uint32_t>(vk >= 'A' ? vk + 0x20 : vk)};
    if (vk >= 0x60 && vk <= 0x69) // VK_NUMPAD0 .. VK_NUMPAD9
        return {"Num " + std::to_string(vk - 0x60), kKeypad0 + (vk - 0x60)};
    // 0x7A gives "F11" and keysym 0xFFBE + 10 = 0xFFC8.
    if (vk >= 0x70 && vk <= 0x87) // VK_F1 .. VK_F24
        return {"F" + std::to_string(vk - 0x70 + 1), kF1 + (vk - 0x70)};
    const auto *end = std::end(kTable);
    // The binary search relies on kTable being sorted by code; an entry out of order could be
    // missed. It finds the first code not below vk, so 0x07 lands on Backspace, 0x08, and the
    // equality test after it is needed.
    const auto *it = std::lower_bound(std::begin(kTable), end, vk,
                                      [](const Entry &e, std::uint8_t v) { return e.vk < v; });
    if (it != end && it->vk == vk)
        return {it->name, it->keysym};
    // An unlisted code still gets a readable name, such as "Key 0x07", but no keysym.
    char number[16];
    std::snprintf(number, sizeof number, "Key 0x%02X", vk);
    return {number, 0};
}

} // namespace

namespace VirtualKeys {

// Modifiers are written in a fixed order, so a code has one spelling: 852 is 0x0354 and gives
// "Ctrl+Alt+T".
std::string name(KeyCode code)
{
    if (code == 0)
        return {};
    const std::uint8_t flags = Key::modifiers(code);
    std::string text;
    if (flags & Key::kCtrl)
        text += "Ctrl+";
    if (flags & Key::kAlt)
        text += "Alt+";
    if (flags & Key::kShift)
        text += "Shift+";
    // Modifiers alone lose their trailing plus: 0x0300 gives "Ctrl+Alt". The text is empty when no
    // known flag is set, and pop_back must not be called then.
    if (Key::virtualKey(code) == 0) {
        if (!text.empty())
            text.pop_back();
        return text;
    }
    text += lookup(Key::virtualKey(code)).name;
    if (text.size() > kMaxNameLength)
        text.resize(kMaxNameLength);
    return text;
}

std::uint32_t keysym(std::uint8_t virtualKey)
{
    return lookup(virtualKey).keysym;
}

std::optional<std::uint8_t> fromKeysym(std::uint32_t keysym)
{
    // Both cases of a letter lead to the same virtual key: 'a', 0x61, and 'A', 0x41, give 0x41.
    if (keysym >= 'a' && keysym <= 'z')
        return static_cast<std::uint8_t>(keysym - 0x20);
    if ((keysym >= '0' && keysym <= '9') || (keysym >= 'A' && keysym <= 'Z'))
        return static_cast<std::uint8_t>(keysym);
    if (keysym >= kKeypad0 && keysym <= kKeypad0 + 9)
        return static_cast<std::uint8_t>(0x60 + (keysym - kKeypad0));
    // Stops after F24, the last function key with a virtual-key code; F25 falls through to none.
    if (keysym >= kF1 && keysym < kF1 + 24)
        return static_cast<std::uint8_t>(0x70 + (keysym - kF1));
    for (const Entry &e : kTable) {
        // Without the test for 0, keysym 0 would match the first table entry, the left button.
        if (e.keysym == keysym && keysym != 0)
            return e.vk;
    }
    return std::nullopt;
}

std::uint8_t mouseButton(std::uint8_t virtualKey)
{
    // X numbers the buttons left, middle, right, while the virtual-key codes put right (0x02)
    // before middle (0x04), so the code cannot serve as the number. 0 means not a mouse button.
    switch (virtualKey) {
    case Key::VK_LBUTTON:
        return 1;
    case Key::VK_MBUTTON:
        return 2;
    case Key::VK_RBUTTON:
        return 3;
    default:
        return 0;
    }
}

} // namespace VirtualKeys
