// A macro engine for tests: records every call, installs what it is told to, and presses keys.
#pragma once

#include "hotkey/MacroEngineBase.h"

#include <map>
#include <string>
#include <vector>

class FakeMacroEngine : public MacroEngineBase
{
public:
    struct Installed
    {
        HookHandle hook;
        KeyCode key;
        Macro *macro;
        std::string name;
        MacroCallback callback;
    };

    HookHandle installHook(MacroNotificationWindow *w, const HookSettings &s) override
    {
        calls.push_back("installHook");
        window = w;
        settings = s;
        if (refuseHook)
            return 0;
        hook = ++lastHook;
        return hook;
    }
    void uninstallHook(HookHandle &h) override
    {
        calls.push_back("uninstallHook " + std::to_string(h));
        std::erase_if(macros, [&](const Installed &m) { return m.hook == h; });
        if (h == hook)
            hook = 0;
        h = 0;
    }
    std::uint8_t installMacro(HookHandle h, KeyCode key, Macro *macro, const std::string &name,
                              MacroCallback callback) override
    {
        calls.push_back("installMacro " + std::to_string(key) + " " + name);
        if (h == 0 || h != hook)
            return MacroInstall::kFailed;
        if (auto it = installResult.find(key); it != installResult.end() && MacroInstall::failed(it->second))
            return it->second;
        macros.push_back({h, key, macro, name, std::move(callback)});
        return MacroInstall::kInstalled;
    }
    void setToggleRecordKey(KeyCode key) override
    {
        calls.push_back("setToggleRecordKey " + std::to_string(key));
        MacroEngineBase::setToggleRecordKey(key);
    }
    bool setCancelKey(KeyCode key) override
    {
        calls.push_back("setCancelKey " + std::to_string(key));
        return MacroEngineBase::setCancelKey(key);
    }
    bool setPauseKey(KeyCode key) override
    {
        calls.push_back("setPauseKey " + std::to_string(key));
        return MacroEngineBase::setPauseKey(key);
    }

    bool hotKeysAvailable() const override { return available; }
    bool mousePresent() const override { return mouse; }
    void liftGrabs() override { ++lifted; }
    void restoreGrabs() override { --lifted; }

    // A press of the key anywhere: runs the callbacks of the macros on it, unless the grabs are lifted.
    int press(KeyCode key)
    {
        int ran = 0;
        if (lifted > 0)
            return 0;
        for (const auto &m : std::vector<Installed>(macros)) {
            if (m.key == key && m.callback) {
                m.callback();
                ++ran;
            }
        }
        return ran;
    }

    std::vector<std::string> calls;
    std::vector<Installed> macros;
    std::map<KeyCode, std::uint8_t> installResult; // keys that fail with a given result
    MacroNotificationWindow *window = nullptr;
    HookSettings settings;
    HookHandle hook = 0;
    HookHandle lastHook = 0;
    bool refuseHook = false;
    bool available = true;
    bool mouse = true;
    int lifted = 0;
};
