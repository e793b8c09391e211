// The hook's lifetime, the hot-key macros and the engine's notifications.
#include "hotkey/TMacroSet.h"

#include "hotkey/EHookError.h"
#include "hotkey/EInstallMacro.h"
#include "hotkey/EShiftKeysNotAllowed.h"

// The engine's notifications arrive here; every message it does not know is ignored.
class TMacroSet::NotificationWindow : public MacroNotificationWindow
{
public:
    explicit NotificationWindow(TMacroSet &set) : m_set(set) {}
    void notify(unsigned message, std::uint16_t wParam, std::intptr_t lParam) override
    {
        m_set.notification(message, wParam, lParam);
    }

private:
    // A plain reference is enough because the set owns this window and destroys it in its own
    // destructor.
    TMacroSet &m_set;
};

// The engine is held by reference and must outlive the set. Its keys are engine-wide, so building
// a set overwrites whatever was chosen before.
TMacroSet::TMacroSet(MacroEngine &engine) : m_engine(engine)
{
    setCancelKey(Key::kDefaultCancelKey);
    setPauseKey(Key::kDefaultPauseKey);
    setToggleRecordKey(Key::kDefaultToggleRecordKey);
    m_window = std::make_unique<NotificationWindow>(*this);
}

TMacroSet::~TMacroSet()
{
    // The hook goes before the window, because the engine was given a raw pointer to the window
    // and may notify it while the hook exists.
    if (m_hook != 0)
        m_engine.uninstallHook(m_hook);
    m_window.reset();
}

bool TMacroSet::InstallHook()
{
    // With a hook in place nothing is passed on, so changed settings wait for UninstallHook and
    // the next install. After a failure the handle is still 0 and the call can be repeated.
    if (m_hook == 0) {
        m_hook = m_engine.installHook(m_window.get(), m_settings);
        if (m_hook == 0)
            throw EHookError(message(MacroMessage::kHookError));
    }
    return m_hook != 0;
}

void TMacroSet::UninstallHook()
{
    // The handle goes by reference and the engine sets it to 0, which is what lets InstallHook
    // install again.
    m_engine.uninstallHook(m_hook);
}

Macro *TMacroSet::ScrapMacro()
{
    return m_engine.scrapMacro();
}

void TMacroSet::InstallMacro(KeyCode Key, Macro *macro, const std::string &Name, MacroCallback Callback)
{
    // Without a hook the handle is 0 and the engine answers kFailed, which ends in the general
    // kInstallMacro text.
    const std::uint8_t result = m_engine.installMacro(m_hook, Key, macro, Name, std::move(Callback));
    if (!MacroInstall::failed(result))
        return;
    int number = MacroMessage::kInstallMacro;
    // kNotOnKeyboard raises too, although the engine keeps the macro until the keyboard has the
    // key; a caller must not take that exception to mean nothing was installed.
    if (result == MacroInstall::kHeldByOtherProgram)
        number = MacroMessage::kHeldByOtherProgram;
    else if (result == MacroInstall::kNotOnKeyboard)
        number = MacroMessage::kNotOnKeyboard;
    throw EInstallMacro(message(number, Key));
}

KeyCode TMacroSet::ToggleRecordKey() const
{
    return m_engine.toggleRecordKey();
}

void TMacroSet::setToggleRecordKey(KeyCode key)
{
    m_engine.setToggleRecordKey(key);
}

KeyCode TMacroSet::CancelKey() const
{
    return m_engine.cancelKey();
}

void TMacroSet::setCancelKey(KeyCode key)
{
    // A code with a high byte is refused: Pause, 0x0013, passes, while Ctrl+Pause, 0x0113, raises.
    if (!m_engine.setCancelKey(key))
        throw EShiftKeysNotAllowed(message(MacroMessage::kShiftKeysNotAllowed));
}

KeyCode TMacroSet::PauseKey() const
{
    return m_engine.pauseKey();
}

void TMacroSet::setPauseKey(KeyCode key)
{
    if (!m_engine.setPauseKey(key))
        throw EShiftKeysNotAllowed(message(MacroMessage::kShiftKeysNotAllowed));
}

std::string TMacroSet::Version() const
{
    const std::uint16_t v = m_engine.version();
    // 0x0300 gives "3.0"; the minor number is not padded, so 0x030A would give "3.10".
    return std::to_string(v >> 8) + "." + std::to_string(v & 0xFF);
}

std::string TMacroSet::message(int number, KeyCode key) const
{
    std::string text = m_engine.loadMsg(number);
    // Only the first "%s" is replaced. Texts without one come back unchanged, so the key may be
    // left at 0 for them.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, m_engine.keyName(key));
    return text;
}

void TMacroSet::notification(unsigned message, std::uint16_t wParam, std::intptr_t lParam)
{
    // The events without arguments share the one call at the end. The other cases must return
    // before it, since this pointer is still null for them.
    const TNotifyEvent *plain = nullptr;
    switch (message) {
    case kRecord:
        plain = &OnRecord;
        break;
    case kRecordStop:
        plain = &OnRecordStop;
        break;
    case kPlay:
        plain = &OnPlay;
        break;
    case kPlayEnd:
        plain = &OnPlayEnd;
        break;
    case kPaused:
        plain = &OnPaused;
        break;
    case kResumed:
        plain = &OnResumed;
        break;
    case kRecorded:
    case kPlayed: {
        const auto &event = message == kRecorded ? OnRecorded : OnPlayed;
        if (event)
            event(*this, static_cast<TUserMacroEngineState>(wParam & 0xFF));
        return;
    }
    case kAssigned:
        if (OnAssigned)
            OnAssigned(*this, reinterpret_cast<Macro *>(lParam));
        return;
    default:
        return;
    }
    // Calling an empty std::function throws, so an event nobody has set is skipped.
    if (*plain)
        (*plain)(*this);
}
