// The desktop over X11 (xcb): other programs' windows found by their process, asked to close or iconify.
#pragma once

#include "platform/Desktop.h"

#include <memory>
#include <vector>

struct xcb_connection_t;

class XcbDesktop : public Desktop
{
public:
    // Qt's own X connection. On a platform without one (offscreen, Wayland without XWayland) every
    // call does nothing.
    XcbDesktop();
    // A connection of the caller's, which must outlive this object.
    explicit XcbDesktop(xcb_connection_t *connection);
    ~XcbDesktop() override;

    int closeWindowsOfProcess(int pid) override;
    void minimizeWindowsOfProcess(int pid) override;

    bool available() const;
    // The top-level (client) windows that belong to the process.
    std::vector<unsigned> windowsOfProcess(int pid);

    // How long a started program's windows are watched for to iconify them.
    static constexpr int kMinimizeWatchMsec = 5000;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
