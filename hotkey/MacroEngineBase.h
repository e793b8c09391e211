// What every macro engine of the program shares: the key list and names, the engine-wide keys and
// their rules, the scratch macro, the version and the messages. The hook itself is the backend's.
#pragma once

#include "hotkey/MacroEngine.h"

#include <memory>

class MacroEngineBase : public MacroEngine
{
public:
    MacroEngineBase();
    ~MacroEngineBase() override;

    Macro *scrapMacro() override;

    std::string keyName(KeyCode code) const override;
    int possibleKeyCount() const override;
    KeyCode possibleKey(int index) const override;
    int possibleKeyIndex(KeyCode code) const override;

    KeyCode toggleRecordKey() const override { return m_toggleRecordKey; }
    void setToggleRecordKey(KeyCode key) override { m_toggleRecordKey = key; }
    KeyCode cancelKey() const override { return m_cancelKey; }
    bool setCancelKey(KeyCode key) override;
    KeyCode pauseKey() const override { return m_pauseKey; }
    bool setPauseKey(KeyCode key) override;

    // Without a keyboard map of its own: none.
    std::optional<std::uint8_t> virtualKeyOfScanCode(std::uint32_t scanCode) const override;

    std::uint16_t version() const override;
    std::string loadMsg(int number) const override;

    static constexpr std::size_t kMaxMacroName = 61;

private:
    std::unique_ptr<Macro> m_scrap;
    // Kept and checked, never grabbed: the program records and plays back no macros.
    KeyCode m_toggleRecordKey = Key::kDefaultToggleRecordKey;
    KeyCode m_cancelKey = Key::kDefaultCancelKey;
    KeyCode m_pauseKey = Key::kDefaultPauseKey;
};
