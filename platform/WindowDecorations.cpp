// _MOTIF_WM_HINTS is five 32-bit values: flags, functions, decorations, input mode, status.
#include "platform/WindowDecorations.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace {

// This bit marks the decorations field as the one that counts; the two MWM_DECOR values below go
// into that field.
constexpr std::uint32_t MWM_HINTS_DECORATIONS = 1u << 1;
constexpr std::uint32_t MWM_DECOR_ALL = 1u << 0;
constexpr std::uint32_t MWM_DECOR_BORDER = 1u << 1;

// Null without an application object or when Qt does not run on X11, which is how the callers
// recognise that case. The connection belongs to Qt and must not be closed here.
xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool setTitleBarShown(QWidget *window, bool shown)
{
    xcb_connection_t *c = x11Connection();
    if (!c || !window)
        return false;
    // The window's X window as it is now: the toolkit may make a new one (a flag changed before the
    // window was first shown) without the widget's own id following.
    window->winId();
    const QWindow *handle = window->windowHandle();
    const xcb_window_t id = static_cast<xcb_window_t>(handle ? handle->winId() : window->winId());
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

// Only the position comes from the X server; the size is the widget's own. A null window gives an
// empty rectangle, and a hidden one, or one without a native handle, the toolkit's geometry.
QRect clientGeometryOnScreen(const QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    const QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!c || !handle || !window->isVisible())
        return window ? window->geometry() : QRect();
    const xcb_window_t id = static_cast<xcb_window_t>(handle->winId());
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // Translates the window's own corner (0, 0) into root coordinates: a client area starting 100
    // right and 50 down gives dst_x 100 and dst_y 50, whatever frame surrounds it.
    xcb_translate_coordinates_reply_t *reply =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, screen->root, 0, 0), nullptr);
    if (!reply)
        return window->geometry();
    const QRect real(reply->dst_x, reply->dst_y, window->width(), window->height());
    free(reply);
    return real;
}
