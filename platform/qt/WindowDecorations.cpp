// _MOTIF_WM_HINTS is five 32-bit values: flags, functions, decorations, input mode, status.
#include "platform/qt/WindowDecorations.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t MWM_HINTS_DECORATIONS = 1u << 1;
constexpr std::uint32_t MWM_DECOR_ALL = 1u << 0;
constexpr std::uint32_t MWM_DECOR_BORDER = 1u << 1;

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

// The window's X window as it is now: the toolkit may make a new one (a flag changed before the window
// was first shown) without the widget's own id following.
xcb_window_t xWindowOf(QWidget *window)
{
    window->winId();
    const QWindow *handle = window->windowHandle();
    return static_cast<xcb_window_t>(handle ? handle->winId() : window->winId());
}

// The window manager manages the window once it has given it a WM_STATE.
bool managed(xcb_connection_t *c, xcb_window_t id)
{
    const xcb_atom_t wmState = internAtom(c, "WM_STATE");
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, wmState, wmState, 0, 2), nullptr);
    const bool has = reply && reply->type == wmState;
    free(reply);
    return has;
}

} // namespace

bool setTitleBarShown(QWidget *window, bool shown)
{
    xcb_connection_t *c = x11Connection();
    if (!c || !window)
        return false;
    const xcb_window_t id = xWindowOf(window);
    static const char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
    if (!reply)
        return false;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    const std::uint32_t hints[5] = {MWM_HINTS_DECORATIONS, 0, shown ? MWM_DECOR_ALL : MWM_DECOR_BORDER, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom, atom, 32, 5, hints);
    xcb_flush(c);
    return true;
}

bool setStaysOnTop(QWidget *window, bool above)
{
    xcb_connection_t *c = x11Connection();
    if (!c || !window)
        return false;
    const xcb_window_t id = xWindowOf(window);
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t wanted[2] = {internAtom(c, "_NET_WM_STATE_ABOVE"),
                                  internAtom(c, "_NET_WM_STATE_STAYS_ON_TOP")};
    if (managed(c, id)) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr);
        if (!tree)
            return false;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = above ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
        event.data.data32[1] = wanted[0];
        event.data.data32[2] = wanted[1];
        event.data.data32[3] = 1; // asked for by an application
        xcb_send_event(c, 0, tree->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&event));
        free(tree);
    } else {
        std::vector<xcb_atom_t> atoms;
        if (xcb_get_property_reply_t *reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr)) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            if (reply->type == XCB_ATOM_ATOM && reply->format == 32)
                atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
            free(reply);
        }
        std::erase_if(atoms, [&](xcb_atom_t a) { return a == wanted[0] || a == wanted[1]; });
        if (above)
            atoms.insert(atoms.end(), wanted, wanted + 2);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
    }
    xcb_flush(c);
    return true;
}

QRect clientGeometryOnScreen(const QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!c || !handle || !window->isVisible())
        return window ? window->geometry() : QRect();
    const xcb_window_t id = static_cast<xcb_window_t>(handle->winId());
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_translate_coordinates_reply_t *reply =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, screen->root, 0, 0), nullptr);
    if (!reply)
        return window->geometry();
    const QRect real(reply->dst_x, reply->dst_y, window->width(), window->height());
    free(reply);
    return real;
}

void raiseWindow(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}
