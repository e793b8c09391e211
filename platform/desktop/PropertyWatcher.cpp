// The watcher's thread waits on its X connection and on an eventfd that stops it. Event masks are
// per connection, so what it selects never touches the toolkit's own masks.
#include "platform/desktop/PropertyWatcher.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return r ? r->atom : XCB_NONE;
}

} // namespace

PropertyWatcher::PropertyWatcher(const std::string &display, Notify notify) : m_notify(std::move(notify))
{
    xcb_connection_t *c = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopFd < 0) {
        xcb_disconnect(c);
        return;
    }
    m_c = c;
    m_netActiveWindow = internAtom(m_c, "_NET_ACTIVE_WINDOW");
    m_netWmName = internAtom(m_c, "_NET_WM_NAME");
    m_thread = std::thread([this] { run(); });
}

PropertyWatcher::~PropertyWatcher()
{
    if (!m_c)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_stopFd, &one, sizeof one);
    m_thread.join();
    ::close(m_stopFd);
    xcb_disconnect(m_c);
}

void PropertyWatcher::select(std::uint32_t window, std::uint32_t mask)
{
    // The window may be gone by now: its error is dropped.
    xcb_discard_reply(m_c,
                      xcb_change_window_attributes_checked(m_c, window, XCB_CW_EVENT_MASK, &mask).sequence);
}

void PropertyWatcher::followActiveWindow(bool on)
{
    if (!m_c)
        return;
    {
        const std::lock_guard lock(m_mutex);
        if (m_following == on)
            return;
        m_following = on;
    }
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(m_c)); it.rem; xcb_screen_next(&it))
        select(it.data->root, on ? XCB_EVENT_MASK_PROPERTY_CHANGE : XCB_EVENT_MASK_NO_EVENT);
    xcb_flush(m_c);
}

void PropertyWatcher::watch(std::uint32_t window)
{
    if (!m_c)
        return;
    std::uint32_t old = 0;
    bool selected = false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_watched == window)
            return;
        old = m_watched == m_prefetched ? 0 : m_watched;
        selected = window && window == m_prefetched;
        m_watched = window;
        m_echoes[0] = m_echoes[1] = 0;
    }
    // This connection selects nothing on other windows, so nothing is read first or kept to put back.
    if (old)
        select(old, XCB_EVENT_MASK_NO_EVENT);
    if (window && !selected)
        select(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_flush(m_c);
}

void PropertyWatcher::expectEcho(std::uint32_t window, int which)
{
    const std::lock_guard lock(m_mutex);
    if (window == m_watched && (which == 0 || which == 1))
        ++m_echoes[which];
}

PropertyWatcher::Property PropertyWatcher::property(std::uint32_t window, std::uint32_t atom)
{
    // Titles are short; one request reads up to 64 KiB of one.
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 14), nullptr),
        &std::free);
    Property p;
    if (!r || r->type == XCB_NONE)
        return p;
    p.present = true;
    p.type = r->type;
    p.format = r->format;
    const auto *v = static_cast<const std::uint8_t *>(xcb_get_property_value(r.get()));
    p.bytes.assign(v, v + xcb_get_property_value_length(r.get()));
    return p;
}

void PropertyWatcher::run()
{
    pthread_setname_np(pthread_self(), "title events");
    pollfd fds[2] = {{xcb_get_file_descriptor(m_c), POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
            handle(event);
            std::free(event);
        }
        if (xcb_connection_has_error(m_c))
            return;
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
    }
}

void PropertyWatcher::handle(const void *event)
{
    const auto *e = static_cast<const xcb_property_notify_event_t *>(event);
    if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return;
    std::unique_lock lock(m_mutex);
    if (e->atom == m_netActiveWindow && e->window != m_watched) {
        if (!m_following)
            return;
        lock.unlock();
        // The new value is read here, so the toolkit's thread need not ask the server for it.
        Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, e->window, m_netActiveWindow, XCB_ATOM_WINDOW, 0, 1), nullptr),
            &std::free);
        std::uint32_t active = 0;
        if (r && r->format == 32 && xcb_get_property_value_length(r.get()) >= 4)
            active = *static_cast<const std::uint32_t *>(xcb_get_property_value(r.get()));
        if (active == e->window)
            active = 0; // the root itself: no window
        Notice notice{Notice::Kind::ActiveWindow, active, {}};
        lock.lock();
        const std::uint32_t before = m_prefetched;
        const bool watchedAlready = active == m_watched;
        m_prefetched = active;
        if (before && before != m_watched && before != active)
            select(before, XCB_EVENT_MASK_NO_EVENT);
        lock.unlock();
        if (active) {
            // Its title changes are selected before its title is read, so none falls between.
            if (!watchedAlready)
                select(active, XCB_EVENT_MASK_PROPERTY_CHANGE);
            notice.titles = {property(active, m_netWmName), property(active, XCB_ATOM_WM_NAME)};
        }
        m_notify(notice);
        return;
    }
    if (e->atom != m_netWmName && e->atom != XCB_ATOM_WM_NAME)
        return; // the window manager's own names for the window, and other properties, tell nothing
    if (e->window == m_prefetched && e->window != m_watched) {
        // The title read ahead is old now.
        lock.unlock();
        m_notify({Notice::Kind::Title, e->window, {}});
        return;
    }
    if (e->window != m_watched || !m_watched)
        return;
    int &echo = m_echoes[e->atom == m_netWmName ? 0 : 1];
    if (echo > 0) {
        // One of our own writes arriving: the properties are what we wrote. (Should the window have
        // written in between, the event of our write comes after and is taken for its.)
        --echo;
        return;
    }
    lock.unlock();
    m_notify({Notice::Kind::Title, e->window, {}});
}
