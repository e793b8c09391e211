// The desktop over X11 (xcb): other programs' windows found by their process, asked to close or iconify;
// the active window and window titles, followed through the X server's property events.
#pragma once

#include "platform/Desktop.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

class XcbDesktop : public Desktop
{
public:
    // Qt's own X connection, whose events are seen through the application's native event filter. On
    // a platform without one (offscreen, Wayland without XWayland) every call does nothing.
    XcbDesktop();
    // A connection of the caller's, which must outlive this object; its events reach this object
    // only through processPendingEvents. Given its display, the events followed come on a connection
    // and a thread of their own, as with the toolkit's, and are told through the event loop.
    explicit XcbDesktop(xcb_connection_t *connection, std::optional<std::string> display = std::nullopt);
    ~XcbDesktop() override;

    int closeWindowsOfProcess(int pid) override;
    void minimizeWindowsOfProcess(int pid) override;

    WindowId activeWindow() override;
    WindowId ownerWindow(WindowId window) override;
    std::string windowTitle(WindowId window) override;
    std::string ownWindowTitle(WindowId window) override;
    void setWindowTitle(WindowId window, const std::string &title) override;
    void restoreWindowTitle(WindowId window) override;
    void giveBackLeftTitles() override;
    int freeResourcesPercent() override;
    void follow(Following what) override;
    void setTitleListener(std::function<void()> listener) override;
    void watchTitle(WindowId window) override;

    // Reads the events waiting on a connection of the caller's.
    void processPendingEvents();

    bool available() const;
    // The top-level (client) windows that belong to the process.
    std::vector<unsigned> windowsOfProcess(int pid);

    // How long a started program's windows are watched for to iconify them.
    static constexpr int kMinimizeWatchMsec = 5000;
    // A window that answers every title written with one of its own is answered at most this often.
    static constexpr int kTitleAnswerMsec = 1000;
    // How long the free memory is still read while no window shows it, before its thread ends.
    static constexpr int kQuietSamplerMsec = 10000;

private:
    class EventFilter;
    struct Private;
    std::unique_ptr<Private> d;
    std::unique_ptr<EventFilter> m_filter;
};
