// The 16-bit hot-key code: the low byte a Windows virtual-key code, the high byte the modifier flags.
#pragma once

#include <cstdint>

using KeyCode = std::uint16_t;

namespace Key {

// Modifier flags of the high byte.
inline constexpr std::uint8_t kCtrl = 0x01;
inline constexpr std::uint8_t kAlt = 0x02;
inline constexpr std::uint8_t kShift = 0x04;
inline constexpr std::uint8_t kModifierFlags = kCtrl | kAlt | kShift;

// The virtual-key codes the program names on its own.
inline constexpr std::uint8_t VK_LBUTTON = 0x01;
inline constexpr std::uint8_t VK_RBUTTON = 0x02;
inline constexpr std::uint8_t VK_CANCEL = 0x03;
inline constexpr std::uint8_t VK_MBUTTON = 0x04;
inline constexpr std::uint8_t VK_TAB = 0x09;
inline constexpr std::uint8_t VK_RETURN = 0x0D;
inline constexpr std::uint8_t VK_SHIFT = 0x10;
inline constexpr std::uint8_t VK_CONTROL = 0x11;
inline constexpr std::uint8_t VK_MENU = 0x12;
inline constexpr std::uint8_t VK_PAUSE = 0x13;
inline constexpr std::uint8_t VK_UP = 0x26;
inline constexpr std::uint8_t VK_DOWN = 0x28;
inline constexpr std::uint8_t VK_F11 = 0x7A;

constexpr std::uint8_t virtualKey(KeyCode code)
{
    return static_cast<std::uint8_t>(code & 0xFF);
}
constexpr std::uint8_t modifiers(KeyCode code)
{
    return static_cast<std::uint8_t>(code >> 8);
}
constexpr KeyCode make(std::uint8_t virtualKey, std::uint8_t modifierFlags = 0)
{
    return static_cast<KeyCode>(modifierFlags << 8 | virtualKey);
}
constexpr bool isMouseButton(std::uint8_t vk)
{
    return vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON;
}

// The codes the program itself uses.
inline constexpr KeyCode kAnnounceTimeDefault = make('T', kCtrl | kAlt); // 852, the "HotKey" default
inline constexpr KeyCode kMainToggleRecordKey = make(VK_F11, kAlt);      // 634
inline constexpr KeyCode kDefaultToggleRecordKey = make(VK_F11, kCtrl | kAlt | kShift); // 1914
inline constexpr KeyCode kDefaultCancelKey = VK_CANCEL;                                 // 3, Break
inline constexpr KeyCode kDefaultPauseKey = VK_PAUSE;                                   // 19

} // namespace Key
