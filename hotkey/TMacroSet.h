// The program's hold on the macro engine: its hook, the hot-key macros on it, the engine-wide keys,
// and the engine's notifications turned into events.
#pragma once

#include "hotkey/MacroEngine.h"

#include <functional>
#include <memory>
#include <string>

class TMacroSet;

// How a recording or a playback ended, as the engine reports it.
enum class TUserMacroEngineState : std::uint8_t { Done, Cancelled, Full };

using TNotifyEvent = std::function<void(TMacroSet &sender)>;
using TNotifyStateEvent = std::function<void(TMacroSet &sender, TUserMacroEngineState state)>;
using TNotifyAssignEvent = std::function<void(TMacroSet &sender, Macro *macro)>;

class TMacroSet
{
public:
    // Sets the engine's cancel, pause and record keys to their defaults, in that order.
    explicit TMacroSet(MacroEngine &engine);
    // Removes the hook when its owner has not, so no hot key can call into a set that is gone.
    ~TMacroSet();
    TMacroSet(const TMacroSet &) = delete;
    TMacroSet &operator=(const TMacroSet &) = delete;

    // Installs the hook when there is none; true when a hook is installed. Raises EHookError.
    bool InstallHook();
    // Removes the hook with every macro on it; the next InstallHook starts afresh.
    void UninstallHook();
    Macro *ScrapMacro();
    // Pressing the key anywhere calls the callback. Raises EInstallMacro with the engine's reason.
    void InstallMacro(KeyCode Key, Macro *macro, const std::string &Name, MacroCallback Callback);

    // The engine-wide keys. The cancel and pause setters raise EShiftKeysNotAllowed for a key with
    // modifier flags.
    KeyCode ToggleRecordKey() const;
    void setToggleRecordKey(KeyCode key);
    KeyCode CancelKey() const;
    void setCancelKey(KeyCode key);
    KeyCode PauseKey() const;
    void setPauseKey(KeyCode key);
    // "major.minor"
    std::string Version() const;

    HookHandle hookHandle() const { return m_hook; }
    // MaxMacros, MaxMacroLen, FastPlayback, SystemWide, RecordMouse, MouseBase, CancelChecking:
    // what the next InstallHook passes to the engine.
    const HookSettings &hookSettings() const { return m_settings; }
    void setHookSettings(const HookSettings &settings) { m_settings = settings; }
    MacroEngine &engine() const { return m_engine; }

    TNotifyEvent OnRecord;
    TNotifyEvent OnRecordStop;
    TNotifyEvent OnPlay;
    TNotifyEvent OnPlayEnd;
    TNotifyEvent OnPaused;
    TNotifyEvent OnResumed;
    TNotifyStateEvent OnRecorded;
    TNotifyStateEvent OnPlayed;
    TNotifyAssignEvent OnAssigned;

    // The engine's notification message numbers.
    static constexpr unsigned kWmUser = 0x400;
    static constexpr unsigned kRecord = kWmUser + 508;
    static constexpr unsigned kRecordStop = kWmUser + 509;
    static constexpr unsigned kPlay = kWmUser + 510;
    static constexpr unsigned kPlayEnd = kWmUser + 511;
    static constexpr unsigned kPaused = kWmUser + 512;
    static constexpr unsigned kResumed = kWmUser + 513;
    static constexpr unsigned kRecorded = kWmUser + 514;
    static constexpr unsigned kPlayed = kWmUser + 515;
    static constexpr unsigned kAssigned = kWmUser + 516;

private:
    class NotificationWindow;
    void notification(unsigned message, std::uint16_t wParam, std::intptr_t lParam);
    std::string message(int number, KeyCode key = 0) const;

    MacroEngine &m_engine;
    HookHandle m_hook = 0;
    HookSettings m_settings;
    std::unique_ptr<NotificationWindow> m_window;
};
