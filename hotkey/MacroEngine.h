// The macro engine the hot key is built on: a hook per program, hot-key macros on it, the keys it
// accepts and their names, its engine-wide keys and its messages. The X11 engine and a fake implement it.
#pragma once

#include "hotkey/HotKeyRoute.h"
#include "hotkey/KeyCode.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The hook handle; 0 is no hook.
using HookHandle = std::uint32_t;

// A recorded macro; the hot keys of this program use the engine's scratch macro only.
struct Macro;

using MacroCallback = std::function<void()>;

enum class TMouseRecording : std::uint8_t { RMIgnore, RMClicksAndDrags, RMAll };
enum class TMouseOriginBase : std::uint8_t { MBScreen, MBWindow, MBPointer };

// What the hook is installed with, in the order the engine takes it.
struct HookSettings
{
    std::uint16_t MaxMacros = 10;
    std::uint16_t MaxMacroLen = 30;
    bool FastPlayback = true;
    bool SystemWide = true;
    TMouseRecording RecordMouse = TMouseRecording::RMIgnore;
    TMouseOriginBase MouseBase = TMouseOriginBase::MBWindow;
    bool CancelChecking = false;

    bool operator==(const HookSettings &) const = default;
};

// Where the engine sends its notifications (message number, wParam, lParam).
class MacroNotificationWindow
{
public:
    virtual ~MacroNotificationWindow() = default;
    virtual void notify(unsigned message, std::uint16_t wParam, std::intptr_t lParam) = 0;
};

namespace MacroInstall {
// installMacro results: up to 128 is success.
inline constexpr std::uint8_t kInstalled = 0;
inline constexpr std::uint8_t kFailed = 129;             // not a key the engine accepts, or no hook
inline constexpr std::uint8_t kHeldByOtherProgram = 130; // the X server gave the key to another client
inline constexpr std::uint8_t kNotOnKeyboard = 131; // no key of the keyboard map has it; kept until one has
constexpr bool failed(std::uint8_t result)
{
    return result > 128;
}
} // namespace MacroInstall

namespace MacroMessage {
// The engine's message numbers (loadMsg).
inline constexpr int kInstallMacro = 11;
inline constexpr int kHeldByOtherProgram = 12;
inline constexpr int kNotOnKeyboard = 13;
inline constexpr int kHookError = 26;
inline constexpr int kShiftKeysNotAllowed = 34;
} // namespace MacroMessage

class MacroEngine
{
public:
    virtual ~MacroEngine() = default;

    // A non-zero handle: the hook is active for this program and notifications go to the window.
    virtual HookHandle installHook(MacroNotificationWindow *window, const HookSettings &settings) = 0;
    // Removes the hook with every macro on it and sets the handle to 0.
    virtual void uninstallHook(HookHandle &hook) = 0;
    // From then on the key calls the callback, on the program's own thread from its event processing.
    // The name is cut to 61 characters. Results: MacroInstall.
    virtual std::uint8_t installMacro(HookHandle hook, KeyCode key, Macro *macro, const std::string &name,
                                      MacroCallback callback) = 0;
    virtual Macro *scrapMacro() = 0;

    // At most 30 characters.
    virtual std::string keyName(KeyCode code) const = 0;
    virtual int possibleKeyCount() const = 0;
    virtual KeyCode possibleKey(int index) const = 0;
    // -1 when the engine does not accept the code.
    virtual int possibleKeyIndex(KeyCode code) const = 0;

    // The engine-wide keys of recording and playback.
    virtual KeyCode toggleRecordKey() const = 0;
    virtual void setToggleRecordKey(KeyCode key) = 0;
    virtual KeyCode cancelKey() const = 0;
    virtual bool setCancelKey(KeyCode key) = 0; // false: refused
    virtual KeyCode pauseKey() const = 0;
    virtual bool setPauseKey(KeyCode key) = 0; // false: refused

    // Major number in the high byte, minor in the low byte.
    virtual std::uint16_t version() const = 0;
    // The text of a message number; "%s" in it stands for a key's name. Empty for an unknown number.
    virtual std::string loadMsg(int number) const = 0;

    // The virtual key of a key of the keyboard, by the key's own (unshifted) symbol, so that a key
    // pressed with modifiers is still that key; none when the engine does not know the key.
    virtual std::optional<std::uint8_t> virtualKeyOfScanCode(std::uint32_t scanCode) const = 0;

    // Whether hot keys can work at all (an X server to grab them on).
    virtual bool hotKeysAvailable() const = 0;
    // Whether a pointing device is there to leave a control with; the chooser asks once.
    virtual bool mousePresent() const = 0;
    // While the key chooser has the focus the hot keys are let go, so that pressing one reaches the
    // chooser; counted, so nested lifts need as many restores.
    virtual void liftGrabs() = 0;
    virtual void restoreGrabs() = 0;

    // How the hot keys reach the program, for the options dialog: the X11 grab unless an engine
    // says otherwise.
    virtual HotKeyRoute route() const { return {}; }
};
