// Key names for the common virtual-key codes; any other key is named by its number.
#include "options/KeyCodeName.h"

namespace {

// The ranges are tried before the switch, and a code that none of them knows still gets a name:
// 0x13 gives "Key 19".
std::string keyName(unsigned vk)
{
    // These key codes equal the ASCII codes of their characters, so 84 is itself the "T".
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return std::string(1, static_cast<char>(vk));
    // F1 to F24 lie in one run: 0x7B gives 123 - 112 + 1, "F12".
    if (vk >= 0x70 && vk <= 0x87)
        return "F" + std::to_string(vk - 0x70 + 1);
    if (vk >= 0x60 && vk <= 0x69)
        return "Num " + std::to_string(vk - 0x60);
    switch (vk) {
    case 0x08:
        return "Backspace";
    case 0x09:
        return "Tab";
    case 0x0D:
        return "Enter";
    case 0x1B:
        return "Esc";
    case 0x20:
        return "Space";
    case 0x21:
        return "Page Up";
    case 0x22:
        return "Page Down";
    case 0x23:
        return "End";
    case 0x24:
        return "Home";
    case 0x25:
        return "Left";
    case 0x26:
        return "Up";
    case 0x27:
        return "Right";
    case 0x28:
        return "Down";
    case 0x2D:
        return "Insert";
    case 0x2E:
        return "Delete";
    default:
        return "Key " + std::to_string(vk);
    }
}

} // namespace

std::string KeyCodeName(std::uint16_t code)
{
    // Tested on the whole code: 256 has a modifier and a zero low byte, so it goes on and gives
    // "Ctrl+Key 0".
    if (code == 0)
        return {};
    const unsigned modifiers = code >> 8;
    std::string name;
    if (modifiers & 0x01)
        name += "Ctrl+";
    if (modifiers & 0x02)
        name += "Alt+";
    if (modifiers & 0x04)
        name += "Shift+";
    return name + keyName(code & 0xFFu);
}
