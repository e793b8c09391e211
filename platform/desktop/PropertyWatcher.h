// The property events the title-bar clock follows, received on a connection and a thread of their
// own: every focus change on the desktop, every title written and the window manager's answer to it
// bring events, and only those that tell something new wake the toolkit's thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;

class PropertyWatcher
{
public:
    // One title property as the server holds it; absent is not the same as empty.
    struct Property
    {
        bool present = false;
        std::uint32_t type = 0;
        std::uint8_t format = 8;
        std::vector<std::uint8_t> bytes;
    };
    struct Notice
    {
        enum class Kind { ActiveWindow, Title } kind;
        // The new active window (0: none), or the window whose title changed.
        std::uint32_t window = 0;
        // With a new active window: its _NET_WM_NAME and WM_NAME, read after its title changes were
        // selected, so a later change is told (as a Title notice) even before it is watched.
        std::array<Property, 2> titles;
    };
    // Called on the watcher's thread; it must only hand the notice on to the thread that acts on it.
    using Notify = std::function<void(const Notice &)>;

    // Connects to the display (empty: $DISPLAY); available() says whether that worked.
    PropertyWatcher(const std::string &display, Notify notify);
    // Stops the thread and waits for it; notify is not called after this returns.
    ~PropertyWatcher();
    PropertyWatcher(const PropertyWatcher &) = delete;
    PropertyWatcher &operator=(const PropertyWatcher &) = delete;

    bool available() const { return m_c != nullptr; }

    // The root windows' _NET_ACTIVE_WINDOW, told with its new value.
    void followActiveWindow(bool on);
    // The one window whose title changes are told (0: none); events it had selected before for another
    // window are dropped.
    void watch(std::uint32_t window);
    // One of our own writes of a title property (0 _NET_WM_NAME, 1 WM_NAME) to the watched window is on
    // its way: its event is ours and tells nothing.
    void expectEcho(std::uint32_t window, int which);

private:
    void run();
    void handle(const void *event);
    void select(std::uint32_t window, std::uint32_t mask);
    Property property(std::uint32_t window, std::uint32_t atom);

    xcb_connection_t *m_c = nullptr;
    Notify m_notify;
    std::uint32_t m_netActiveWindow = 0;
    std::uint32_t m_netWmName = 0;
    int m_stopFd = -1;

    std::mutex m_mutex; // guards what follows; the thread reads it for each event
    bool m_following = false;
    std::uint32_t m_watched = 0;
    std::uint32_t m_prefetched = 0; // the active window whose title was read ahead of its watching
    int m_echoes[2] = {0, 0};

    std::thread m_thread;
};
