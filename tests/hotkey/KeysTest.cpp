// The key codes: their names, the list of keys the engine accepts, and the chooser's capture rules.
#include "hotkey/KeyCapture.h"
#include "hotkey/MacroEngineBase.h"
#include "hotkey/PossibleKeys.h"
#include "hotkey/VirtualKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Checks, without a window or a server, the names of key codes, the list of codes the engine
// accepts, the engine's messages and the capture rules that turn key and mouse events into codes.
// Most tests pair inputs with expected results in a table and loop over it. A code holds the
// virtual key in the low byte and the modifiers in the next: Ctrl 1, Alt 2, Shift 4. Capture is
// wider than the list, so a key can be taken that the engine does not accept.
TEST(KeyNames, ModifiersComeInTheOrderCtrlAltShift)
{
    // 1914 is 0x077A: 0x7A (F11) with 7, which is Ctrl, Alt and Shift together. A key without a
    // name falls back to its hex value, modifiers without a key show just themselves, and 0 gives
    // an empty text.
    const std::pair<KeyCode, const char *> cases[] = {
        {852, "Ctrl+Alt+T"},
        {634, "Alt+F11"},
        {1914, "Ctrl+Alt+Shift+F11"},
        {3, "Break"},
        {19, "Pause"},
        {1033, "Shift+Tab"},
        {550, "Alt+Up"},
        {552, "Alt+Down"},
        {2, "Right Button"},
        {Key::make(Key::VK_LBUTTON, Key::kCtrl), "Ctrl+Left Button"},
        {Key::make(0x65, Key::kCtrl | Key::kAlt), "Ctrl+Alt+Num 5"},
        {Key::make(0x87, Key::kShift), "Shift+F24"},
        {Key::make(0xBA, Key::kCtrl), "Ctrl+;"},
        {0x1B, "Esc"},
        {0xE5, "Key 0xE5"},
        {Key::make(0, Key::kCtrl | Key::kAlt), "Ctrl+Alt"},
        {0, ""},
    };
    for (const auto &[code, name] : cases)
        EXPECT_EQ(VirtualKeys::name(code), name) << code;
}

TEST(PossibleKeys, EveryEntryIsUniqueNamedAndGrabbable)
{
    const int n = PossibleKeys::count();
    ASSERT_GE(n, 1);
    std::set<std::string> names;
    for (int i = 0; i < n; ++i) {
        const KeyCode code = PossibleKeys::at(i);
        // Looking a code up again must give its own index; a code listed twice would give one
        // index for both places and fail at one of them.
        EXPECT_EQ(PossibleKeys::indexOf(code), i) << code;
        const std::string name = VirtualKeys::name(code);
        EXPECT_LE(name.size(), VirtualKeys::kMaxNameLength) << name;
        EXPECT_TRUE(names.insert(name).second) << "two entries named " << name;
        const std::uint8_t vk = Key::virtualKey(code);
        // An entry needs a keysym or a mouse button, else there is nothing to ask the X server
        // for.
        EXPECT_TRUE(VirtualKeys::keysym(vk) != 0 || VirtualKeys::mouseButton(vk) != 0) << name;
    }
    // Both ends out of range give 0, the code for no key.
    EXPECT_EQ(PossibleKeys::at(-1), 0);
    EXPECT_EQ(PossibleKeys::at(n), 0);
    EXPECT_EQ(PossibleKeys::at(0), Key::make('A', Key::kCtrl | Key::kAlt)) << "the usual modifiers first";
}

TEST(PossibleKeys, TypingKeysNeedCtrlOrAltAndAPlainLeftClickIsNeverAHotKey)
{
    // Shift is not enough for a key that types, so T and Shift+T are refused while Ctrl+T is
    // accepted. F11 and Pause can stand alone. Ctrl+Alt with 0x7B is refused, yet adding Shift
    // makes it usable again.
    const std::pair<KeyCode, bool> cases[] = {
        {852, true},
        {634, true},
        {1914, true},
        {Key::make('T'), false},
        {Key::make('T', Key::kShift), false},
        {Key::make('T', Key::kCtrl), true},
        {Key::make(0x7A), true}, // F11
        {Key::make(Key::VK_PAUSE), true},
        {Key::make(0x20, Key::kAlt), true},
        {Key::make(0x20), false},
        {Key::make(0x1B), false}, // Esc
        {Key::make(Key::VK_TAB, Key::kAlt), false},
        {Key::make(Key::VK_LBUTTON), false},
        {Key::make(Key::VK_LBUTTON, Key::kShift), true},
        {Key::make(Key::VK_RBUTTON), true},
        {Key::make(Key::VK_MBUTTON, Key::kCtrl | Key::kAlt | Key::kShift), true},
        {Key::make(Key::VK_CONTROL, Key::kCtrl), false},
        // The X server keeps these for itself.
        {Key::make(0x70, Key::kCtrl | Key::kAlt), false},
        {Key::make(0x7B, Key::kCtrl | Key::kAlt), false},
        {Key::make(0x6B, Key::kCtrl | Key::kAlt), false},
        {Key::make(0x7B, Key::kCtrl | Key::kAlt | Key::kShift), true},
        {Key::make(0x7C, Key::kCtrl | Key::kAlt), true}, // F13
        {Key::make(0x65, Key::kCtrl | Key::kAlt), true}, // Num 5
        {0, false},
    };
    for (const auto &[code, accepted] : cases)
        EXPECT_EQ(PossibleKeys::indexOf(code) >= 0, accepted) << VirtualKeys::name(code);
}

TEST(MacroEngineBase, MessagesAreThereForEveryNumberTheProgramRaises)
{
    // Stubs out the engine's virtual functions, so that loadMsg and scrapMacro are tested as the
    // base class supplies them.
    class Engine : public MacroEngineBase
    {
        HookHandle installHook(MacroNotificationWindow *, const HookSettings &) override { return 0; }
        void uninstallHook(HookHandle &) override {}
        std::uint8_t installMacro(HookHandle, KeyCode, Macro *, const std::string &, MacroCallback) override
        {
            return 0;
        }
        bool hotKeysAvailable() const override { return false; }
        bool mousePresent() const override { return false; }
        void liftGrabs() override {}
        void restoreGrabs() override {}
    } engine;
    for (const int n : {11, 12, 13, 26, 34})
        EXPECT_FALSE(engine.loadMsg(n).empty()) << n;
    EXPECT_TRUE(engine.loadMsg(1).empty());
    EXPECT_NE(engine.scrapMacro(), nullptr);
    EXPECT_EQ(engine.scrapMacro(), engine.scrapMacro());
}

namespace {

constexpr auto kAbsent = MousePresence::Absent;
constexpr auto kPresent = MousePresence::Present;

} // namespace

TEST(KeyCapture, KeysTakenAndLeftAlone)
{
    struct Case
    {
        std::uint8_t vk;
        std::uint8_t flags;
        MousePresence mouse;
        // nullopt means the key is left to its normal handling; a value is the code to take,
        // whether the engine accepts it or not.
        std::optional<KeyCode> taken;
    };
    // Modifiers can free a reserved key: bare Tab is left alone, while Ctrl+Alt+Tab is taken as
    // 0x0309 (0x09 with 3). Up and Down depend on the mouse as well: Alt+Up is taken as 550, or
    // 0x0226, with one and left alone without.
    const Case cases[] = {
        // A modifier alone is never a hot key, whatever else is held.
        {Key::VK_CONTROL, Key::kCtrl, kPresent, std::nullopt},
        {Key::VK_SHIFT, Key::kShift | Key::kCtrl, kPresent, std::nullopt},
        {Key::VK_MENU, Key::kAlt, kAbsent, std::nullopt},
        {'T', Key::kCtrl | Key::kAlt, kPresent, 852},
        {'T', Key::kCtrl | Key::kAlt, kAbsent, 852},
        {'T', 0, kPresent, 'T'}, // taken, though the engine does not accept it
        // Tab, Shift+Tab, Enter and Esc always keep their meaning, so the keyboard can leave the chooser.
        {0x1B, 0, kAbsent, std::nullopt},
        {0x1B, 0, kPresent, std::nullopt},
        // Without a mouse, the keys that move the focus and the selection keep their meaning.
        {Key::VK_TAB, 0, kAbsent, std::nullopt},
        {Key::VK_TAB, Key::kShift, kAbsent, std::nullopt},
        {Key::VK_RETURN, 0, kAbsent, std::nullopt},
        {Key::VK_UP, 0, kAbsent, std::nullopt},
        {Key::VK_DOWN, 0, kAbsent, std::nullopt},
        {Key::VK_UP, Key::kAlt, kAbsent, std::nullopt},
        {Key::VK_DOWN, Key::kAlt, kAbsent, std::nullopt},
        {Key::VK_TAB, Key::kCtrl, kAbsent, 0x0109},
        {Key::VK_DOWN, Key::kCtrl, kAbsent, 0x0128},
        {0x25, 0, kAbsent, 0x25}, // Left
        {Key::VK_TAB, 0, kPresent, std::nullopt},
        {Key::VK_TAB, Key::kShift, kPresent, std::nullopt},
        {Key::VK_RETURN, 0, kPresent, std::nullopt},
        {Key::VK_TAB, Key::kAlt | Key::kCtrl, kPresent, 0x0309},
        // With a mouse the others are keys like any other.
        {Key::VK_UP, 0, kPresent, Key::VK_UP},
        {Key::VK_UP, Key::kAlt, kPresent, 550},
        {Key::VK_DOWN, Key::kAlt, kPresent, 552},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeyCapture::keyDown(c.vk, c.flags, c.mouse), c.taken)
            << VirtualKeys::name(Key::make(c.vk, c.flags)) << (c.mouse == kAbsent ? " without mouse" : "");
}

TEST(KeyCapture, ClicksTakenSwallowedAndLeftAlone)
{
    using B = KeyCapture::MouseButton;
    using A = KeyCapture::MouseAction;
    using O = KeyCapture::MouseOutcome;
    struct Case
    {
        B button;
        A action;
        std::uint8_t flags;
        // Where a row gives only the kind, the code is compared with its default.
        O outcome;
    };
    // The press carries the code and the release of the same click is swallowed, so the standard
    // handling does not see half a click. A plain left press stays standard, but a plain left
    // double click is taken as 1.
    const Case cases[] = {
        {B::Right, A::Press, 0, {O::Taken, 2}},
        {B::Middle, A::Press, 0, {O::Taken, 4}},
        {B::Right, A::Press, Key::kCtrl | Key::kShift, {O::Taken, 0x0502}},
        {B::Right, A::Release, 0, {O::Swallowed}},
        {B::Middle, A::Release, Key::kAlt, {O::Swallowed}},
        // A plain left click opens the list; with a modifier held it is a key.
        {B::Left, A::Press, 0, {O::Standard}},
        {B::Left, A::Release, 0, {O::Standard}},
        {B::Left, A::Press, Key::kCtrl, {O::Taken, 0x0101}},
        {B::Left, A::Release, Key::kCtrl, {O::Swallowed}},
        // A double click of any button is taken.
        {B::Left, A::DoubleClick, 0, {O::Taken, 1}},
        {B::Right, A::DoubleClick, Key::kAlt, {O::Taken, 0x0202}},
        {B::Other, A::Press, Key::kCtrl, {O::Standard}},
    };
    for (const Case &c : cases) {
        // Unlike keys, clicks must have the same outcome whether or not a mouse is reported.
        for (const MousePresence mouse : {kPresent, kAbsent}) {
            const O got = KeyCapture::mouse(c.button, c.action, c.flags, mouse);
            EXPECT_EQ(got.kind, c.outcome.kind)
                << int(c.button) << " " << int(c.action) << " " << int(c.flags);
            EXPECT_EQ(got.code, c.outcome.code)
                << int(c.button) << " " << int(c.action) << " " << int(c.flags);
        }
    }
}
