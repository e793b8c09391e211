// The hot key's engine for this session, chosen once at start-up: the X11 grab on an X11 session, the
// desktop's global shortcuts (with the grab to fall back on) on a Wayland session.
#pragma once

#include "hotkey/HotKeyBackendChoice.h"

#include <functional>
#include <memory>
#include <string>

class MacroEngine;
class PortalMacroEngine;

class HotKeyEngines
{
public:
    // The application object must exist; the session bus is the portal's.
    explicit HotKeyEngines(HotKeyBackendChoice::Session session);
    ~HotKeyEngines();
    HotKeyEngines(const HotKeyEngines &) = delete;
    HotKeyEngines &operator=(const HotKeyEngines &) = delete;

    // From the environment: WAYLAND_DISPLAY and XDG_SESSION_TYPE.
    static HotKeyBackendChoice::Session sessionFromEnvironment();

    MacroEngine &engine() { return *m_engine; }
    // Where the engine's one message about falling back to the X11 grab goes (the error box).
    void reportTo(std::function<void(const std::string &text)> report);

private:
    std::unique_ptr<MacroEngine> m_engine;
    PortalMacroEngine *m_portal = nullptr; // the engine, when it is the portal's
};
