// map-wait: starts a program and says how long it took until a window of a given name was mapped,
// told by the X server's own MapNotify rather than by asking again and again.
//
// Usage: map-wait NAME TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]
// Prints "PID MILLISECONDS" once the window is mapped, then waits for the program to end (the caller
// ends it) and exits as it did; prints "PID timeout" and exits 1 when no such window came in time.
#include "bench/support/InternAtom.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

std::string property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 256), nullptr);
    std::string value;
    if (r && r->format == 8)
        value.assign(static_cast<const char *>(xcb_get_property_value(r)),
                     static_cast<std::size_t>(xcb_get_property_value_length(r)));
    std::free(r);
    return value;
}

// The window or one of its children two levels down (a window manager's frame holds the client).
bool named(xcb_connection_t *c, xcb_window_t w, const std::string &name, xcb_atom_t netName, xcb_atom_t utf8,
           int depth)
{
    if (property(c, w, netName, utf8) == name || property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == name)
        return true;
    if (depth == 0)
        return false;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    bool found = false;
    if (tree) {
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
            found = named(c, children[i], name, netName, utf8, depth - 1);
    }
    std::free(tree);
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: map-wait NAME TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const std::string name = argv[1];
    const double timeout = std::atof(argv[2]);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "map-wait: no X display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netName = internAtom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
    xcb_flush(c);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[3], &actions, nullptr, argv + 3, environ) != 0) {
        std::fprintf(stderr, "map-wait: cannot start %s\n", argv[3]);
        return 2;
    }
    const auto elapsedMs = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (elapsedMs() < timeout * 1000) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
            const xcb_window_t w = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(e)->window : 0;
            std::free(e);
            if (mapped) {
                const double at = elapsedMs();
                if (named(c, w, name, netName, utf8, 2)) {
                    std::printf("%d %.2f\n", static_cast<int>(pid), at);
                    std::fflush(stdout);
                    xcb_disconnect(c);
                    int status = 0;
                    waitpid(pid, &status, 0);
                    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
                }
            }
        }
        poll(&fd, 1, 50);
    }
    std::printf("%d timeout\n", static_cast<int>(pid));
    return 1;
}
