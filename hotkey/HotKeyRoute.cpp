// What the options dialog and the error box say about the hot key's road.
#include "hotkey/HotKeyRoute.h"

namespace HotKeyRouteText {

std::vector<std::string> lines(const HotKeyRoute &route)
{
    switch (route.kind) {
    case HotKeyRoute::Kind::X11Grab:
        return {};
    case HotKeyRoute::Kind::DesktopWaiting:
        return {"Waiting for the desktop to confirm the hot key."};
    case HotKeyRoute::Kind::Desktop: {
        std::vector<std::string> result;
        for (const auto &[name, trigger] : route.bound)
            result.push_back(trigger.empty() ? name + ": no key yet; the desktop's keyboard settings set one"
                                             : name + ": " + trigger + ", set by the desktop");
        return result;
    }
    case HotKeyRoute::Kind::X11AfterDesktop:
        if (!route.x11)
            return {"The hot key does not work: " + route.why + ", and the clock runs without X11."};
        return {"The hot key works only while an X11 window has the focus: " + route.why + "."};
    }
    return {};
}

std::string fallback(const std::string &keyName, const std::string &why, bool x11)
{
    if (!x11)
        return "The hot key " + keyName + " does not work: " + why + ", and the clock runs without X11.";
    return "The hot key " + keyName + " works only while an X11 window has the focus (a program running " +
           "through XWayland): " + why + ".";
}

} // namespace HotKeyRouteText
