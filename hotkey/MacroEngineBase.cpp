// The engine's shared part: keys, names, the engine-wide keys and the message texts.
#include "hotkey/MacroEngineBase.h"

#include "hotkey/PossibleKeys.h"
#include "hotkey/VirtualKeys.h"

struct Macro
{
    // The scratch macro holds no steps: a hot key on it only runs its callback.
};

namespace {

constexpr std::uint16_t kVersion = 0x0300; // 3.0

// The cancel and pause keys are single keys: the engine watches them while it plays a macro, when
// modifier keys may be held down by the macro itself.
bool singleKey(KeyCode key)
{
    return Key::modifiers(key) == 0;
}

} // namespace

MacroEngineBase::MacroEngineBase() : m_scrap(std::make_unique<Macro>()) {}

MacroEngineBase::~MacroEngineBase() = default;

Macro *MacroEngineBase::scrapMacro()
{
    return m_scrap.get();
}

std::string MacroEngineBase::keyName(KeyCode code) const
{
    return VirtualKeys::name(code);
}

int MacroEngineBase::possibleKeyCount() const
{
    return PossibleKeys::count();
}

KeyCode MacroEngineBase::possibleKey(int index) const
{
    return PossibleKeys::at(index);
}

int MacroEngineBase::possibleKeyIndex(KeyCode code) const
{
    return PossibleKeys::indexOf(code);
}

bool MacroEngineBase::setCancelKey(KeyCode key)
{
    if (!singleKey(key))
        return false;
    m_cancelKey = key;
    return true;
}

bool MacroEngineBase::setPauseKey(KeyCode key)
{
    if (!singleKey(key))
        return false;
    m_pauseKey = key;
    return true;
}

std::optional<std::uint8_t> MacroEngineBase::virtualKeyOfScanCode(std::uint32_t) const
{
    return std::nullopt;
}

std::uint16_t MacroEngineBase::version() const
{
    return kVersion;
}

std::string MacroEngineBase::loadMsg(int number) const
{
    switch (number) {
    case MacroMessage::kInstallMacro:
        return "The key %s cannot be used as a hot key.";
    case MacroMessage::kHeldByOtherProgram:
        return "Another program holds the key %s, so it cannot be the hot key. Close that program or "
               "choose another hot key in the options.";
    case MacroMessage::kNotOnKeyboard:
        return "The key %s is not on the keyboard. It works as the hot key once the keyboard has it.";
    case MacroMessage::kHookError:
        return "The hot keys could not be set up: the connection to the display is lost.";
    case MacroMessage::kShiftKeysNotAllowed:
        return "The cancel and pause keys cannot be combined with Ctrl, Alt or Shift.";
    default:
        return {};
    }
}
