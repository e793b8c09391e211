// Another program holding Ctrl+Alt+T: grabs it on the root window, says "grabbed" (or "refused"),
// then says "pressed" at each press it gets, until it is stopped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

// Looks up the keycode that carries 't', asks the X server for a passive grab of it with Ctrl and
// Alt, and reports the answer as one line on stdout. After that it turns key presses into further
// lines. The loop ends when the connection to the server is lost.
int main()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::puts("no display");
        return 1;
    }
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto *map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t t = 0;
    for (int k = 0; k < count && t == 0; ++k) {
        // The first keysym of a row is the unshifted one, hence the small letter.
        if (syms[k * map->keysyms_per_keycode] == 't')
            t = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    }
    std::free(map);
    auto *error = xcb_request_check(c, xcb_grab_key_checked(c, 0, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1,
                                                            t, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::puts(error ? "refused" : "grabbed");
    // Output to a pipe is buffered, so a waiting reader needs the flush.
    std::fflush(stdout);
    std::free(error);
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7F) == XCB_KEY_PRESS) {
            std::puts("pressed");
            std::fflush(stdout);
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
