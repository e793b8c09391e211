// The desktop over X11 (xcb): other programs' windows found by their process, asked to close or iconify.
#include "platform/desktop/XcbDesktop.h"

#include <QGuiApplication>
#include <QTimer>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T *r)
{
    return Reply<T>(r, &std::free);
}

constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kSourcePager = 2; // the request comes on the user's behalf, not from the program

} // namespace

struct XcbDesktop::Private
{
    xcb_connection_t *c = nullptr;
    xcb_atom_t netClientList = XCB_NONE;
    xcb_atom_t netWmPid = XCB_NONE;
    xcb_atom_t netCloseWindow = XCB_NONE;
    xcb_atom_t netSupported = XCB_NONE;
    xcb_atom_t wmProtocols = XCB_NONE;
    xcb_atom_t wmDeleteWindow = XCB_NONE;
    xcb_atom_t wmChangeState = XCB_NONE;
    bool haveRes = false;
    std::string host;

    struct Watch
    {
        int pid = 0;
        std::chrono::steady_clock::time_point until;
        std::set<xcb_window_t> done;
    };
    std::vector<Watch> watches;
    std::unique_ptr<QTimer> watchTimer;

    void init()
    {
        if (!c || xcb_connection_has_error(c)) {
            c = nullptr;
            return;
        }
        const char *names[] = {"_NET_CLIENT_LIST", "_NET_WM_PID",      "_NET_CLOSE_WINDOW", "_NET_SUPPORTED",
                               "WM_PROTOCOLS",     "WM_DELETE_WINDOW", "WM_CHANGE_STATE"};
        xcb_atom_t *atoms[] = {&netClientList, &netWmPid,       &netCloseWindow, &netSupported,
                               &wmProtocols,   &wmDeleteWindow, &wmChangeState};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (auto r = reply(xcb_intern_atom_reply(c, cookies[i], nullptr)))
                *atoms[i] = r->atom;
        }
        // The X-Resource extension tells the process of a window's client for certain, also for
        // programs that do not set _NET_WM_PID (the Xt ones: xclock, xmessage).
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_res_id);
        if (ext && ext->present) {
            auto version = reply(xcb_res_query_version_reply(c, xcb_res_query_version(c, 1, 2), nullptr));
            haveRes = version && (version->server_major > 1 || version->server_minor >= 2);
        }
        char name[256] = {};
        if (gethostname(name, sizeof name - 1) == 0)
            host = name;
    }

    std::vector<xcb_window_t> roots() const
    {
        std::vector<xcb_window_t> result;
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
            result.push_back(it.data->root);
        return result;
    }

    Reply<xcb_get_property_reply_t> property(xcb_window_t w, xcb_atom_t atom, xcb_atom_t type,
                                             std::uint32_t length = 1024) const
    {
        return reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, type, 0, length), nullptr));
    }

    std::vector<xcb_atom_t> atomList(xcb_window_t w, xcb_atom_t atom) const
    {
        auto r = property(w, atom, XCB_ATOM_ATOM);
        if (!r || r->format != 32)
            return {};
        const auto *v = static_cast<const xcb_atom_t *>(xcb_get_property_value(r.get()));
        return std::vector<xcb_atom_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
    }

    // The client windows: the window manager's list, else the children of the root (no manager).
    std::vector<xcb_window_t> clientWindows() const
    {
        std::vector<xcb_window_t> result;
        for (const xcb_window_t root : roots()) {
            auto list = property(root, netClientList, XCB_ATOM_WINDOW, 1 << 16);
            if (list && list->format == 32 && list->value_len > 0) {
                const auto *v = static_cast<const xcb_window_t *>(xcb_get_property_value(list.get()));
                result.insert(result.end(), v, v + xcb_get_property_value_length(list.get()) / 4);
                continue;
            }
            auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
            if (!tree)
                continue;
            const xcb_window_t *children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                auto attrs = reply(
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
                if (attrs && !attrs->override_redirect && attrs->map_state == XCB_MAP_STATE_VIEWABLE)
                    result.push_back(children[i]);
            }
        }
        return result;
    }

    std::optional<int> pidOfWindow(xcb_window_t w) const
    {
        if (haveRes) {
            xcb_res_client_id_spec_t spec{w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            auto ids =
                reply(xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr));
            if (ids) {
                for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem;
                     xcb_res_client_id_value_next(&it)) {
                    if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
                        xcb_res_client_id_value_value_length(it.data) >= 1)
                        return static_cast<int>(*xcb_res_client_id_value_value(it.data));
                }
            }
        }
        // The window's own word, trusted only when it comes from this machine.
        auto pid = property(w, netWmPid, XCB_ATOM_CARDINAL, 1);
        if (!pid || pid->format != 32 || pid->value_len < 1)
            return std::nullopt;
        auto machine = property(w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING);
        if (machine && machine->value_len > 0) {
            const std::string name(static_cast<const char *>(xcb_get_property_value(machine.get())),
                                   static_cast<std::size_t>(xcb_get_property_value_length(machine.get())));
            if (name.c_str() != host)
                return std::nullopt;
        }
        return static_cast<int>(*static_cast<const std::uint32_t *>(xcb_get_property_value(pid.get())));
    }

    std::vector<xcb_window_t> windowsOf(int pid) const
    {
        std::vector<xcb_window_t> result;
        if (pid <= 0)
            return result;
        for (const xcb_window_t w : clientWindows()) {
            if (pidOfWindow(w) == pid)
                result.push_back(w);
        }
        return result;
    }

    static xcb_client_message_event_t clientMessage(xcb_window_t w, xcb_atom_t type, std::uint32_t d0,
                                                    std::uint32_t d1)
    {
        xcb_client_message_event_t ev = {};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = type;
        ev.data.data32[0] = d0;
        ev.data.data32[1] = d1;
        return ev;
    }

    void sendToRoot(xcb_window_t w, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1) const
    {
        for (const xcb_window_t root : roots()) {
            const xcb_client_message_event_t ev = clientMessage(w, type, d0, d1);
            xcb_send_event(c, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&ev));
        }
    }

    bool close(xcb_window_t w) const
    {
        bool managerCloses = false;
        for (const xcb_window_t root : roots()) {
            const auto supported = atomList(root, netSupported);
            managerCloses = managerCloses || std::ranges::find(supported, netCloseWindow) != supported.end();
        }
        if (managerCloses) {
            sendToRoot(w, netCloseWindow, XCB_CURRENT_TIME, kSourcePager);
            return true;
        }
        // No window manager to ask: the window's own close request, when it takes one.
        const auto protocols = atomList(w, wmProtocols);
        if (std::ranges::find(protocols, wmDeleteWindow) == protocols.end())
            return false;
        const xcb_client_message_event_t ev = clientMessage(w, wmProtocols, wmDeleteWindow, XCB_CURRENT_TIME);
        xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
        return true;
    }

    void pollWatches()
    {
        const auto now = std::chrono::steady_clock::now();
        for (auto &watch : watches) {
            for (const xcb_window_t w : windowsOf(watch.pid)) {
                if (watch.done.insert(w).second)
                    sendToRoot(w, wmChangeState, kIconicState, 0);
            }
        }
        xcb_flush(c);
        std::erase_if(watches, [&](const Watch &w) { return now >= w.until; });
        if (watches.empty())
            watchTimer->stop();
    }
};

XcbDesktop::XcbDesktop() : d(std::make_unique<Private>())
{
    // A plain QCoreApplication (or none) has no X connection.
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (auto *x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        d->c = x11->connection();
    d->init();
}

XcbDesktop::XcbDesktop(xcb_connection_t *connection) : d(std::make_unique<Private>())
{
    d->c = connection;
    d->init();
}

XcbDesktop::~XcbDesktop() = default;

bool XcbDesktop::available() const
{
    return d->c != nullptr;
}

std::vector<unsigned> XcbDesktop::windowsOfProcess(int pid)
{
    if (!d->c)
        return {};
    const auto windows = d->windowsOf(pid);
    return std::vector<unsigned>(windows.begin(), windows.end());
}

int XcbDesktop::closeWindowsOfProcess(int pid)
{
    if (!d->c)
        return 0;
    int asked = 0;
    for (const xcb_window_t w : d->windowsOf(pid))
        asked += d->close(w) ? 1 : 0;
    xcb_flush(d->c);
    return asked;
}

void XcbDesktop::minimizeWindowsOfProcess(int pid)
{
    if (!d->c || pid <= 0)
        return;
    d->watches.push_back(
        {pid, std::chrono::steady_clock::now() + std::chrono::milliseconds(kMinimizeWatchMsec), {}});
    if (!d->watchTimer) {
        d->watchTimer = std::make_unique<QTimer>();
        d->watchTimer->setInterval(50);
        QObject::connect(d->watchTimer.get(), &QTimer::timeout, [this] { d->pollWatches(); });
    }
    d->watchTimer->start();
    d->pollWatches();
}
