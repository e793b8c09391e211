// Key presses as from the keyboard, through XTest on a connection of their own.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>

namespace XTestKeyboard {

// The key whose unshifted keysym that is; 0 when the keyboard has none.
inline xcb_keycode_t keycodeOf(xcb_connection_t *c, xcb_keysym_t sym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto *map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
    if (!map)
        return 0;
    xcb_keycode_t found = 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
    for (int k = 0; k < count && found == 0; ++k) {
        if (syms[k * map->keysyms_per_keycode] == sym)
            found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    }
    std::free(map);
    return found;
}

// XCB_KEY_PRESS or XCB_KEY_RELEASE, sent at once.
inline void fake(xcb_connection_t *c, std::uint8_t type, xcb_keycode_t key)
{
    xcb_test_fake_input(c, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

inline constexpr xcb_keysym_t kControlL = 0xFFE3;
inline constexpr xcb_keysym_t kAltL = 0xFFE9;

} // namespace XTestKeyboard
