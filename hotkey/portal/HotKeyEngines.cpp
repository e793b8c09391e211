// The hot key's engine for this session.
#include "hotkey/portal/HotKeyEngines.h"

#include "hotkey/portal/PortalMacroEngine.h"
#include "hotkey/x11/XcbMacroEngine.h"

#include <QDBusConnection>

#include <cstdlib>

HotKeyEngines::HotKeyEngines(HotKeyBackendChoice::Session session)
{
    using HotKeyBackendChoice::Backend;
    if (HotKeyBackendChoice::backend(session) == Backend::X11Grab) {
        m_engine = std::make_unique<XcbMacroEngine>();
        return;
    }
    auto portal = std::make_unique<PortalMacroEngine>(std::make_unique<XcbMacroEngine>(),
                                                      QDBusConnection::sessionBus());
    m_portal = portal.get();
    m_engine = std::move(portal);
}

HotKeyEngines::~HotKeyEngines() = default;

HotKeyBackendChoice::Session HotKeyEngines::sessionFromEnvironment()
{
    return HotKeyBackendChoice::session(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"));
}

void HotKeyEngines::reportTo(std::function<void(const std::string &text)> report)
{
    if (m_portal)
        m_portal->setReport(std::move(report));
}
