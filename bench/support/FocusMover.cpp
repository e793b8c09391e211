// focus-mover: another program's windows for the whole-program benchmarks. It maps N windows and asks
// the window manager to activate them in turn, one every INTERVAL milliseconds, as a user moving
// between windows would; with INTERVAL 0 it activates the first once and stays.
//
// Usage: focus-mover N INTERVAL_MSEC
// Prints "ready" once the first window is active, then "moves K" for every 100 moves, and runs until
// it is ended.
#include "bench/support/InternAtom.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

xcb_window_t activeWindow(xcb_connection_t *c, xcb_window_t root, xcb_atom_t netActive)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, netActive, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t w = XCB_NONE;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        w = *static_cast<xcb_window_t *>(xcb_get_property_value(r));
    std::free(r);
    return w;
}

void activate(xcb_connection_t *c, xcb_window_t root, xcb_window_t w, xcb_atom_t netActive)
{
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = netActive;
    ev.data.data32[0] = 2; // on the user's behalf
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: focus-mover N INTERVAL_MSEC\n");
        return 2;
    }
    const int count = std::max(1, std::atoi(argv[1]));
    const int interval = std::atoi(argv[2]);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "focus-mover: no X display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t netActive = internAtom(c, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t netName = internAtom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t values[] = {screen->white_pixel};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 20 + 10 * i, 300 + 5 * i, 200, 60, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
        const std::string title = "Mover " + std::to_string(i + 1);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(title.size()), title.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netName, utf8, 8,
                            static_cast<uint32_t>(title.size()), title.data());
        xcb_map_window(c, w);
        windows.push_back(w);
    }
    xcb_flush(c);
    // The window manager takes the windows in its own time: ask until the first is the active one.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (activeWindow(c, screen->root, netActive) != windows.front()) {
        if (std::chrono::steady_clock::now() > until) {
            std::fprintf(stderr, "focus-mover: the window manager never activated the first window\n");
            return 1;
        }
        activate(c, screen->root, windows.front(), netActive);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::printf("ready\n");
    std::fflush(stdout);
    if (interval <= 0) {
        // Stays, the first window active, until it is ended.
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    auto next = std::chrono::steady_clock::now();
    for (long moves = 1;; ++moves) {
        next += std::chrono::milliseconds(interval);
        std::this_thread::sleep_until(next);
        activate(c, screen->root, windows[static_cast<std::size_t>(moves) % windows.size()], netActive);
        // Replies and events are not read; the server's errors, if any, are dropped with them.
        while (xcb_generic_event_t *e = xcb_poll_for_event(c))
            std::free(e);
        if (moves % 100 == 0) {
            std::printf("moves %ld\n", moves);
            std::fflush(stdout);
        }
    }
}
