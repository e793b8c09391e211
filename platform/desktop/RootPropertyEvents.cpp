// Root property events selected and dropped with one request each time what is wanted changes.
#include "platform/desktop/RootPropertyEvents.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::uint32_t internAtom(xcb_connection_t *c, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return r ? r->atom : XCB_NONE;
}

} // namespace

RootPropertyEvents::RootPropertyEvents(xcb_connection_t *connection, Connection whose)
    : m_c(connection), m_whose(whose)
{
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(m_c)); it.rem; xcb_screen_next(&it)) {
        m_roots.push_back({it.data->root, 0});
        cookies.push_back(xcb_get_window_attributes(m_c, it.data->root));
    }
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        if (auto *attrs = xcb_get_window_attributes_reply(m_c, cookies[i], nullptr)) {
            m_roots[i].mask = attrs->your_event_mask;
            std::free(attrs);
        }
    }
    if (m_whose == Connection::Toolkit) {
        m_workArea = internAtom(m_c, "_NET_WORKAREA");
        m_supported = internAtom(m_c, "_NET_SUPPORTED");
        // The toolkit selected the events for itself; they are taken away while none of its windows is
        // active and nothing of ours follows them.
        m_selected = true;
        auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        m_active = gui && gui->applicationState() == Qt::ApplicationActive;
        if (gui)
            m_stateChanges = QObject::connect(
                gui, &QGuiApplication::applicationStateChanged, gui,
                [this](Qt::ApplicationState state) { applicationActive(state == Qt::ApplicationActive); });
    } else {
        // A caller's connection keeps what it selected itself.
        m_selected = !m_roots.empty() && (m_roots.front().mask & XCB_EVENT_MASK_PROPERTY_CHANGE);
    }
    apply();
}

RootPropertyEvents::~RootPropertyEvents()
{
    QObject::disconnect(m_stateChanges);
    for (const Root &root : m_roots)
        xcb_change_window_attributes(m_c, root.window, XCB_CW_EVENT_MASK, &root.mask);
    xcb_flush(m_c);
}

void RootPropertyEvents::follow(bool on)
{
    m_following = on;
    apply();
}

void RootPropertyEvents::applicationActive(bool active)
{
    m_active = active;
    apply();
}

void RootPropertyEvents::apply()
{
    const bool want =
        m_following || (m_whose == Connection::Toolkit
                            ? m_active
                            : !m_roots.empty() && (m_roots.front().mask & XCB_EVENT_MASK_PROPERTY_CHANGE));
    if (want == m_selected)
        return;
    m_selected = want;
    for (const Root &root : m_roots) {
        const std::uint32_t mask = want ? root.mask | XCB_EVENT_MASK_PROPERTY_CHANGE
                                        : root.mask & ~std::uint32_t(XCB_EVENT_MASK_PROPERTY_CHANGE);
        xcb_change_window_attributes(m_c, root.window, XCB_CW_EVENT_MASK, &mask);
    }
    if (want && m_whose == Connection::Toolkit)
        refreshToolkit();
    xcb_flush(m_c);
}

void RootPropertyEvents::refreshToolkit()
{
    // The toolkit reads the work area and the window manager's features again when it is told they
    // changed. The notices go to one of its own windows: an event sent with no mask reaches the client
    // that made the window, which is the toolkit.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    xcb_window_t to = XCB_NONE;
    for (QWindow *window : windows) {
        if (window->handle()) {
            to = static_cast<xcb_window_t>(window->winId());
            break;
        }
    }
    if (!to)
        return;
    for (const Root &root : m_roots) {
        for (const std::uint32_t atom : {m_workArea, m_supported}) {
            if (!atom)
                continue;
            xcb_property_notify_event_t notice = {};
            notice.response_type = XCB_PROPERTY_NOTIFY;
            notice.window = root.window;
            notice.atom = atom;
            notice.time = XCB_CURRENT_TIME;
            notice.state = XCB_PROPERTY_NEW_VALUE;
            xcb_send_event(m_c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notice));
        }
    }
}
