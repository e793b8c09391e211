// The clock's one hot key, "Announce Time": registered once the settings are read, and again after
// the options dialog's OK with the hook made afresh, so the old key no longer speaks.
#pragma once

#include "hotkey/TMacroSet.h"

namespace AnnounceTimeHotKey {

inline constexpr const char *kName = "Announce Time";

// The hot-key pair of the settings: any type with the fields UseHotKey and HotKey.
template <typename HotKeyPair> bool inUse(const HotKeyPair &pair)
{
    return pair.UseHotKey && pair.HotKey != 0;
}

// Registers the key when it is in use and not 0. Raises EInstallMacro.
template <typename HotKeyPair>
void registerKey(TMacroSet &set, const HotKeyPair &pair, const MacroCallback &callback)
{
    if (inUse(pair))
        set.InstallMacro(pair.HotKey, set.ScrapMacro(), kName, callback);
}

// New settings: removes the hook (and the old macro with it) when one is installed, installs it
// again, and registers the key. Raises EHookError, EInstallMacro.
template <typename HotKeyPair>
void rearm(TMacroSet &set, const HotKeyPair &pair, const MacroCallback &callback)
{
    if (set.InstallHook())
        set.UninstallHook();
    set.InstallHook();
    registerKey(set, pair, callback);
}

} // namespace AnnounceTimeHotKey
