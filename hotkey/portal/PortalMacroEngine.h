// The macro engine over the desktop's global shortcuts (a Wayland session): each hot key a shortcut the
// desktop binds, with the chosen key as the one it would like; the X11 engine takes over, and the
// error box says so once, when the desktop has no such shortcuts, refuses them or goes away.
#pragma once

#include "hotkey/MacroEngineBase.h"

#include <QDBusConnection>

#include <functional>
#include <memory>

class PortalMacroEngine : public MacroEngineBase
{
public:
    using Report = std::function<void(const std::string &text)>;

    // Asks the portal on the bus at once; the application object must exist. The fallback is the
    // engine of the X11 grab.
    PortalMacroEngine(std::unique_ptr<MacroEngine> fallback, const QDBusConnection &bus);
    ~PortalMacroEngine() override;
    PortalMacroEngine(const PortalMacroEngine &) = delete;
    PortalMacroEngine &operator=(const PortalMacroEngine &) = delete;

    // Where the one message about falling back goes (the error box); said from the event loop, and
    // kept until there is somewhere to say it.
    void setReport(Report report);

    HookHandle installHook(MacroNotificationWindow *window, const HookSettings &settings) override;
    void uninstallHook(HookHandle &hook) override;
    // Kept and handed to the desktop from the event loop, so that removing a hook and registering the
    // same keys again (new options) keeps the desktop's binding instead of asking it anew.
    std::uint8_t installMacro(HookHandle hook, KeyCode key, Macro *macro, const std::string &name,
                              MacroCallback callback) override;

    std::optional<std::uint8_t> virtualKeyOfScanCode(std::uint32_t scanCode) const override;
    bool hotKeysAvailable() const override;
    bool mousePresent() const override;
    void liftGrabs() override;
    void restoreGrabs() override;
    HotKeyRoute route() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
