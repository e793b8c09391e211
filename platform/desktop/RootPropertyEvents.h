// The root windows' property events on one X connection, selected only while they are wanted: every
// focus change on the desktop changes a root property, and each event wakes the process that gets it.
#pragma once

#include <QMetaObject>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

class RootPropertyEvents
{
public:
    // Whose connection it is. The toolkit's own follows the work area and the window manager's
    // features through these events: it gets them while one of its windows is active, and is told
    // to read both again whenever it becomes active, so what changed meanwhile is not missed.
    enum class Connection { Caller, Toolkit };

    RootPropertyEvents(xcb_connection_t *connection, Connection whose);
    // The event masks as they were found.
    ~RootPropertyEvents();
    RootPropertyEvents(const RootPropertyEvents &) = delete;
    RootPropertyEvents &operator=(const RootPropertyEvents &) = delete;

    // On: the events are selected whatever else holds (the active window is followed).
    void follow(bool on);
    bool selected() const { return m_selected; }

private:
    void applicationActive(bool active);
    void apply();
    void refreshToolkit();

    struct Root
    {
        std::uint32_t window;
        std::uint32_t mask; // as found
    };
    xcb_connection_t *m_c;
    const Connection m_whose;
    std::vector<Root> m_roots;
    bool m_following = false;
    bool m_active = false;
    bool m_selected = false;
    std::uint32_t m_workArea = 0;
    std::uint32_t m_supported = 0;
    QMetaObject::Connection m_stateChanges;
};
