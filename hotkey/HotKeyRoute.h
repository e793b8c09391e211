// How the hot keys reach the program, as the options dialog tells it: the X11 grab, or the desktop's
// global shortcuts with the keys the desktop has set, or the grab after the desktop could not give them.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct HotKeyRoute
{
    enum class Kind {
        X11Grab,         // an X11 session: the grab, nothing to say
        DesktopWaiting,  // asked the desktop, no answer yet
        Desktop,         // the desktop's shortcuts
        X11AfterDesktop, // the desktop could not give them: the grab, while an X11 window has the focus
    };
    Kind kind = Kind::X11Grab;
    // Desktop: each shortcut's macro name and its trigger as the desktop describes it (maybe empty).
    std::vector<std::pair<std::string, std::string>> bound;
    // X11AfterDesktop: why the desktop's shortcuts are not used ("the desktop refused the shortcut").
    std::string why;
    // X11AfterDesktop: whether there is an X11 display to grab on at all.
    bool x11 = true;

    bool operator==(const HotKeyRoute &) const = default;
};

namespace HotKeyRouteText {

// The lines the options dialog shows beside the hot key; none for the plain X11 grab.
std::vector<std::string> lines(const HotKeyRoute &route);

// Said once in the error box when the desktop's shortcuts cannot be used for the key.
std::string fallback(const std::string &keyName, const std::string &why, bool x11);

} // namespace HotKeyRouteText
