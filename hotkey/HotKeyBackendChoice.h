// Which road the hot key takes: the X11 key grab, or the desktop's global shortcuts on a Wayland session.
#pragma once

namespace HotKeyBackendChoice {

enum class Session { X11, Wayland };
enum class Backend { X11Grab, DesktopPortal };

// A Wayland session: WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland" (either may be null).
Session session(const char *waylandDisplay, const char *sessionType);

// On a Wayland session an X11 grab sees keys only while an X11 window has the focus, so the desktop's
// shortcuts are asked first; the engine falls back to the grab when the desktop cannot give them.
Backend backend(Session session);

} // namespace HotKeyBackendChoice
