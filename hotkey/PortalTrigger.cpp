// Hot keys in the desktop's trigger format.
#include "hotkey/PortalTrigger.h"

#include "hotkey/VirtualKeys.h"

#include <xkbcommon/xkbcommon.h>

#include <cctype>

namespace PortalTrigger {

std::optional<std::string> trigger(KeyCode code)
{
    const std::uint32_t sym = VirtualKeys::keysym(Key::virtualKey(code));
    char name[64];
    if (sym == 0 || xkb_keysym_get_name(sym, name, sizeof name) <= 0)
        return std::nullopt;
    const std::uint8_t flags = Key::modifiers(code);
    std::string text;
    if (flags & Key::kCtrl)
        text += "CTRL+";
    if (flags & Key::kAlt)
        text += "ALT+";
    if (flags & Key::kShift)
        text += "SHIFT+";
    return text + name;
}

std::string shortcutId(const std::string &macroName)
{
    std::string id;
    for (const char c : macroName) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u))
            id += static_cast<char>(std::tolower(u));
        else if (!id.empty() && id.back() != '-')
            id += '-';
    }
    while (!id.empty() && id.back() == '-')
        id.pop_back();
    return id.empty() ? "shortcut" : id;
}

} // namespace PortalTrigger
