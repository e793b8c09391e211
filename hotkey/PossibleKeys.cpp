// Which keys make a hot key: a typing key only with Ctrl or Alt (a global hot key must not take a key
// away from typing), function keys, Pause and the right and middle buttons with any modifiers, and
// the left button only with a modifier (a plain click is everybody's).
#include "hotkey/PossibleKeys.h"

#include <algorithm>
#include <vector>

namespace {

// Grouped by modifiers, the common hot-key modifiers first.
constexpr std::uint8_t kModifierOrder[] = {
    Key::kCtrl | Key::kAlt,
    Key::kCtrl | Key::kAlt | Key::kShift,
    Key::kCtrl | Key::kShift,
    Key::kAlt | Key::kShift,
    Key::kCtrl,
    Key::kAlt,
    Key::kShift,
    0,
};

std::vector<std::uint8_t> typingKeys()
{
    std::vector<std::uint8_t> keys;
    for (std::uint8_t vk = 'A'; vk <= 'Z'; ++vk)
        keys.push_back(vk);
    for (std::uint8_t vk = '0'; vk <= '9'; ++vk)
        keys.push_back(vk);
    // Insert, Delete, Home, End, Page Up, Page Down, the arrows.
    for (std::uint8_t vk : {0x2D, 0x2E, 0x24, 0x23, 0x21, 0x22, 0x25, 0x26, 0x27, 0x28})
        keys.push_back(vk);
    for (std::uint8_t vk = 0x60; vk <= 0x6F; ++vk) { // the number pad
        if (vk != 0x6C)                              // the separator key is on hardly any keyboard
            keys.push_back(vk);
    }
    keys.push_back(0x20); // Space
    for (std::uint8_t vk : {0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE})
        keys.push_back(vk);
    return keys;
}

std::vector<std::uint8_t> anyModifierKeys()
{
    std::vector<std::uint8_t> keys;
    for (std::uint8_t vk = 0x70; vk <= 0x87; ++vk) // F1 .. F24
        keys.push_back(vk);
    keys.push_back(Key::VK_PAUSE);
    return keys;
}

// The X server acts on Ctrl+Alt with F1 .. F12 (switch to a console) and with the number pad's
// + - * / (video modes, grabs) itself: no program ever sees those keys.
bool serverKey(std::uint8_t vk, std::uint8_t flags)
{
    if (flags != (Key::kCtrl | Key::kAlt))
        return false;
    return (vk >= 0x70 && vk <= 0x7B) || vk == 0x6A || vk == 0x6B || vk == 0x6D || vk == 0x6F;
}

const std::vector<KeyCode> &list()
{
    static const std::vector<KeyCode> keys = [] {
        std::vector<KeyCode> result;
        const auto typing = typingKeys();
        const auto any = anyModifierKeys();
        for (const std::uint8_t flags : kModifierOrder) {
            const bool withCtrlOrAlt = flags & (Key::kCtrl | Key::kAlt);
            if (withCtrlOrAlt) {
                for (const std::uint8_t vk : typing) {
                    if (!serverKey(vk, flags))
                        result.push_back(Key::make(vk, flags));
                }
            }
            for (const std::uint8_t vk : any) {
                if (!serverKey(vk, flags))
                    result.push_back(Key::make(vk, flags));
            }
            if (flags != 0)
                result.push_back(Key::make(Key::VK_LBUTTON, flags));
            result.push_back(Key::make(Key::VK_RBUTTON, flags));
            result.push_back(Key::make(Key::VK_MBUTTON, flags));
        }
        return result;
    }();
    return keys;
}

} // namespace

namespace PossibleKeys {

int count()
{
    return static_cast<int>(list().size());
}

KeyCode at(int index)
{
    return index >= 0 && index < count() ? list()[static_cast<std::size_t>(index)] : 0;
}

int indexOf(KeyCode code)
{
    const auto &keys = list();
    const auto it = std::find(keys.begin(), keys.end(), code);
    return it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
}

} // namespace PossibleKeys
