// Which road the hot key takes.
#include "hotkey/HotKeyBackendChoice.h"

#include <cstring>

namespace HotKeyBackendChoice {

Session session(const char *waylandDisplay, const char *sessionType)
{
    if ((waylandDisplay && *waylandDisplay) || (sessionType && std::strcmp(sessionType, "wayland") == 0))
        return Session::Wayland;
    return Session::X11;
}

Backend backend(Session session)
{
    return session == Session::Wayland ? Backend::DesktopPortal : Backend::X11Grab;
}

} // namespace HotKeyBackendChoice
