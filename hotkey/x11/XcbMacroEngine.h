// The macro engine over X11: each hot key a passive grab on the root window, in every state of the
// Caps Lock and Num Lock keys, its key found from its keysym and grabbed again when the keymap changes.
#pragma once

#include "hotkey/MacroEngineBase.h"

#include <memory>

class XcbMacroEngine : public MacroEngineBase
{
public:
    // On Qt's own X connection, whose events it watches; the application object must exist. Without
    // an X connection (offscreen, Wayland only) installing and registering do nothing and raise nothing.
    XcbMacroEngine();
    ~XcbMacroEngine() override;
    XcbMacroEngine(const XcbMacroEngine &) = delete;
    XcbMacroEngine &operator=(const XcbMacroEngine &) = delete;

    HookHandle installHook(MacroNotificationWindow *window, const HookSettings &settings) override;
    void uninstallHook(HookHandle &hook) override;
    std::uint8_t installMacro(HookHandle hook, KeyCode key, Macro *macro, const std::string &name,
                              MacroCallback callback) override;

    // The X key code's unshifted keysym.
    std::optional<std::uint8_t> virtualKeyOfScanCode(std::uint32_t scanCode) const override;
    bool hotKeysAvailable() const override;
    bool mousePresent() const override;
    void liftGrabs() override;
    void restoreGrabs() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
