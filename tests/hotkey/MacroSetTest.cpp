// TMacroSet over a fake engine: the order of its engine calls, the hook's lifetime, the exceptions
// with the engine's texts, the notifications; and the clock's "Announce Time" registration rules.
#include "hotkey/AnnounceTimeHotKey.h"
#include "hotkey/EHookError.h"
#include "hotkey/EInstallMacro.h"
#include "hotkey/EShiftKeysNotAllowed.h"
#include "hotkey/TMacroSet.h"
#include "tests/support/FakeMacroEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Drives a TMacroSet by direct calls and checks what reaches the FakeMacroEngine, which logs its
// calls as text, keeps the installed macros in a list and lets a test refuse the hook or choose
// the result for one key. Control also runs the other way: press() runs the callback of an
// installed macro, and the window the engine holds after InstallHook carries notifications back to
// the set's events. The engine is declared before the set, because the set's destructor may still
// call it. A hook must be in place before a macro can be installed.
constexpr KeyCode kCtrlAltT = 852;
// A key code has the key in its low byte and the modifier bits above it. Ctrl and Alt give 0x300,
// so 'A' (65) becomes 768 + 65 = 833, and 852 is 768 + 84, which is 'T'.
constexpr KeyCode kCtrlAltA = Key::make('A', Key::kCtrl | Key::kAlt);

// registerKey and rearm accept this local type, so they depend on the two member names and not on
// a settings class. Renaming a member here breaks the calls below.
struct HotKeyPair
{
    bool UseHotKey;
    KeyCode HotKey;
};

} // namespace

TEST(TMacroSet, ConstructionSetsCancelPauseAndRecordKeysInThatOrder)
{
    FakeMacroEngine engine;
    TMacroSet set(engine);
    EXPECT_EQ(engine.calls, (Calls{"setCancelKey 3", "setPauseKey 19", "setToggleRecordKey 1914"}));
    EXPECT_EQ(set.CancelKey(), 3);
    EXPECT_EQ(set.PauseKey(), 19);
    EXPECT_EQ(set.ToggleRecordKey(), 1914);
    // Construction only sets keys; the handle stays 0 until InstallHook is called.
    EXPECT_EQ(set.hookHandle(), 0u);
    // The main window's stored value.
    set.setToggleRecordKey(Key::kMainToggleRecordKey);
    // 634 is 0x27A and the default 1914 is 0x77A: the same key with fewer modifier bits.
    EXPECT_EQ(set.ToggleRecordKey(), 634);
}

TEST(TMacroSet, InstallHookPassesItsSettingsAndInstallsOnlyWhenThereIsNoHook)
{
    FakeMacroEngine engine;
    TMacroSet set(engine);
    // Drops the three key calls of the constructor, so that the log below holds only hook calls.
    engine.calls.clear();
    EXPECT_TRUE(set.InstallHook());
    EXPECT_NE(set.hookHandle(), 0u);
    ASSERT_NE(engine.window, nullptr);
    EXPECT_EQ(engine.settings.MaxMacros, 10);
    EXPECT_EQ(engine.settings.MaxMacroLen, 30);
    EXPECT_TRUE(engine.settings.FastPlayback);
    EXPECT_TRUE(engine.settings.SystemWide);
    EXPECT_EQ(engine.settings.RecordMouse, TMouseRecording::RMIgnore);
    EXPECT_EQ(engine.settings.MouseBase, TMouseOriginBase::MBWindow);
    EXPECT_FALSE(engine.settings.CancelChecking);
    // With a hook in place this returns true without asking the engine again, which is why the log
    // has a single installHook.
    EXPECT_TRUE(set.InstallHook());
    EXPECT_EQ(engine.calls, (Calls{"installHook"}));

    set.UninstallHook();
    EXPECT_EQ(set.hookHandle(), 0u);
    EXPECT_TRUE(set.InstallHook());
    // The fake numbers its hooks from 1, so a 2 proves that a new hook was made and the old handle
    // was not reused.
    EXPECT_EQ(set.hookHandle(), 2u) << "the next install starts afresh";
}

TEST(TMacroSet, ARefusedHookRaisesTheHookError)
{
    FakeMacroEngine engine;
    engine.refuseHook = true;
    TMacroSet set(engine);
    try {
        set.InstallHook();
        FAIL() << "no EHookError";
    } catch (const EHookError &e) {
        EXPECT_EQ(std::string(e.what()), engine.loadMsg(26));
        // Two empty strings would also compare equal, so the text itself has to be checked.
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_EQ(set.hookHandle(), 0u);
}

TEST(TMacroSet, AFailedInstallRaisesWithTheEngineReasonAndTheKeyName)
{
    struct Case
    {
        std::uint8_t result;
        const char *message;
    };
    const Case cases[] = {
        {MacroInstall::kFailed, "The key Ctrl+Alt+T cannot be used as a hot key."},
        {MacroInstall::kHeldByOtherProgram,
         "Another program holds the key Ctrl+Alt+T, so it cannot be the hot key."},
        {MacroInstall::kNotOnKeyboard, "The key Ctrl+Alt+T is not on the keyboard."},
        {200, "The key Ctrl+Alt+T cannot be used as a hot key."},
    };
    // Each case gets a fresh engine and set, so no result carries over. The unlisted result 200
    // must give the same text as kFailed.
    for (const Case &c : cases) {
        FakeMacroEngine engine;
        engine.installResult[kCtrlAltT] = c.result;
        TMacroSet set(engine);
        set.InstallHook();
        try {
            set.InstallMacro(kCtrlAltT, set.ScrapMacro(), "Announce Time", [] {});
            ADD_FAILURE() << "no EInstallMacro for " << int(c.result);
        } catch (const EInstallMacro &e) {
            // rfind with position 0 finds the text only at the start, so this is a prefix test:
            // the message may go on after the reason.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    // Without a hook the engine installs nothing either.
    FakeMacroEngine engine;
    TMacroSet set(engine);
    // InstallHook was not called on this set, so the install fails although no result was preset
    // for the key.
    EXPECT_THROW(set.InstallMacro(kCtrlAltT, set.ScrapMacro(), "Announce Time", [] {}), EInstallMacro);
}

TEST(TMacroSet, CancelAndPauseKeysWithModifiersAreRefused)
{
    FakeMacroEngine engine;
    TMacroSet set(engine);
    EXPECT_THROW(set.setCancelKey(Key::make(Key::VK_CANCEL, Key::kCtrl)), EShiftKeysNotAllowed);
    EXPECT_THROW(set.setPauseKey(Key::make(Key::VK_PAUSE, Key::kShift)), EShiftKeysNotAllowed);
    // A refused key leaves the earlier one in force: the exception comes before anything is
    // changed.
    EXPECT_EQ(set.CancelKey(), 3);
    EXPECT_EQ(set.PauseKey(), 19);
    try {
        set.setPauseKey(0x0113);
    } catch (const EShiftKeysNotAllowed &e) {
        EXPECT_EQ(std::string(e.what()), engine.loadMsg(34));
    }
    set.setCancelKey(0x1B);
    set.setPauseKey(0x91);
    set.setToggleRecordKey(Key::kDefaultToggleRecordKey); // the record key may have modifiers
    EXPECT_EQ(set.CancelKey(), 0x1B);
    EXPECT_EQ(set.PauseKey(), 0x91);
}

TEST(TMacroSet, VersionIsMajorPointMinor)
{
    FakeMacroEngine engine;
    TMacroSet set(engine);
    // No hook is needed to read the version.
    EXPECT_EQ(set.Version(), "3.0");
}

TEST(TMacroSet, NotificationsFireTheirEventsAndOthersAreIgnored)
{
    FakeMacroEngine engine;
    TMacroSet set(engine);
    set.InstallHook();
    MacroNotificationWindow *window = engine.window;
    // The window is dereferenced below, so a null pointer has to end the test here.
    ASSERT_NE(window, nullptr);
    // Unassigned events and unknown messages do nothing.
    for (unsigned m = 1530; m <= 1542; ++m)
        window->notify(m, 0, 0);

    std::vector<std::string> fired;
    // The handler outlives this call, so it takes name by value; fired is taken by reference and
    // must outlive the handlers.
    auto plain = [&](const char *name) { return [&fired, name](TMacroSet &) { fired.push_back(name); }; };
    set.OnRecord = plain("Record");
    set.OnRecordStop = plain("RecordStop");
    set.OnPlay = plain("Play");
    set.OnPlayEnd = plain("PlayEnd");
    set.OnPaused = plain("Paused");
    set.OnResumed = plain("Resumed");
    set.OnRecorded = [&](TMacroSet &, TUserMacroEngineState s) {
        fired.push_back("Recorded " + std::to_string(int(s)));
    };
    set.OnPlayed = [&](TMacroSet &, TUserMacroEngineState s) {
        fired.push_back("Played " + std::to_string(int(s)));
    };
    Macro *assigned = nullptr;
    set.OnAssigned = [&](TMacroSet &sender, Macro *m) {
        EXPECT_EQ(&sender, &set);
        assigned = m;
        fired.push_back("Assigned");
    };
    // Eleven messages are sent but nine events fire, so two numbers in the range have no event.
    // The first parameter 0x1202 is 4610, yet the state arrives as 2, so only its low part counts.
    // The second carries the macro's address as an integer, which OnAssigned gets back as a
    // pointer.
    for (unsigned m = 1531; m <= 1541; ++m)
        window->notify(m, 0x1202, reinterpret_cast<std::intptr_t>(set.ScrapMacro()));
    EXPECT_EQ(fired, (std::vector<std::string>{"Record", "RecordStop", "Play", "PlayEnd", "Paused", "Resumed",
                                               "Recorded 2", "Played 2", "Assigned"}));
    EXPECT_EQ(assigned, set.ScrapMacro());
}

TEST(TMacroSet, DestructionRemovesAHookTheOwnerLeftInstalled)
{
    FakeMacroEngine engine;
    // Lives outside the block because the callback refers to it.
    int spoken = 0;
    {
        TMacroSet set(engine);
        set.InstallHook();
        set.InstallMacro(kCtrlAltT, set.ScrapMacro(), "Announce Time", [&] { ++spoken; });
    }
    // A result of 0 means that no macro answered the key: the macro went away with the hook.
    EXPECT_EQ(engine.press(kCtrlAltT), 0);
    EXPECT_EQ(engine.calls.back(), "uninstallHook 1");
    {
        TMacroSet set(engine);
        set.InstallHook();
        set.UninstallHook(); // the owner's own removal, as at the window's destruction
        // Cleared after the owner's removal, so an entry found later could only come from the
        // destructor, which must not remove the hook twice.
        engine.calls.clear();
    }
    EXPECT_TRUE(engine.calls.empty());
}

// What the clock does with its settings: the hook first, then the key once the settings are read.
class AnnounceTimeRegistration : public ::testing::Test
{
protected:
    // The hook has to come before any registerKey, since a macro cannot be installed without one.
    AnnounceTimeRegistration()
    {
        set.setToggleRecordKey(Key::kMainToggleRecordKey);
        set.InstallHook();
    }
    // Must stay above set: members are built in this order and destroyed in reverse, and the set
    // uses the engine at both ends of its life.
    FakeMacroEngine engine;
    TMacroSet set{engine};
    int spoken = 0;
    MacroCallback speak = [this] { ++spoken; };
};

TEST_F(AnnounceTimeRegistration, TheDefaultKeyIsRegisteredAndSpeaksOnce)
{
    AnnounceTimeHotKey::registerKey(set, HotKeyPair{true, 852}, speak);
    ASSERT_EQ(engine.macros.size(), 1u);
    EXPECT_EQ(engine.macros[0].key, 852);
    EXPECT_EQ(engine.macros[0].name, "Announce Time");
    EXPECT_EQ(engine.macros[0].macro, set.ScrapMacro());
    EXPECT_EQ(engine.press(852), 1);
    EXPECT_EQ(spoken, 1);
}

TEST_F(AnnounceTimeRegistration, NoKeyWhenOffOrZeroButTheHookStays)
{
    // The switch and the key are tested apart and together: an off switch wins over a valid key,
    // and key 0 means none even when the switch is on.
    for (const HotKeyPair pair : {HotKeyPair{false, 852}, HotKeyPair{true, 0}, HotKeyPair{false, 0}}) {
        AnnounceTimeHotKey::registerKey(set, pair, speak);
        EXPECT_TRUE(engine.macros.empty()) << pair.UseHotKey << " " << pair.HotKey;
        AnnounceTimeHotKey::rearm(set, pair, speak);
        EXPECT_TRUE(engine.macros.empty());
        EXPECT_NE(set.hookHandle(), 0u);
    }
    EXPECT_EQ(engine.press(852), 0);
}

TEST_F(AnnounceTimeRegistration, ANewKeyAfterOkReplacesTheOldOne)
{
    AnnounceTimeHotKey::registerKey(set, HotKeyPair{true, 852}, speak);
    engine.calls.clear();
    AnnounceTimeHotKey::rearm(set, HotKeyPair{true, kCtrlAltA}, speak);
    // rearm takes the whole hook down and not just the one macro, so the old key goes with it
    // before the new one is installed.
    EXPECT_EQ(engine.calls, (Calls{"uninstallHook 1", "installHook", "installMacro 833 Announce Time"}));
    EXPECT_EQ(engine.press(852), 0);
    EXPECT_EQ(engine.press(kCtrlAltA), 1);
    // OK without a change installs the same key again, on a new hook.
    AnnounceTimeHotKey::rearm(set, HotKeyPair{true, kCtrlAltA}, speak);
    EXPECT_EQ(engine.macros.size(), 1u);
    EXPECT_EQ(engine.press(kCtrlAltA), 1);
    // One press of Ctrl+Alt+A after each rearm makes 2; the press of the replaced key 852 added
    // nothing.
    EXPECT_EQ(spoken, 2);
}

TEST_F(AnnounceTimeRegistration, AnInstallErrorIsRaisedAndLeavesTheHookForTheNextKey)
{
    // Only 852 is refused, so Ctrl+Alt+A can still be installed further down.
    engine.installResult[852] = MacroInstall::kHeldByOtherProgram;
    try {
        AnnounceTimeHotKey::registerKey(set, HotKeyPair{true, 852}, speak);
        FAIL() << "no EInstallMacro";
    } catch (const EInstallMacro &e) {
        EXPECT_NE(std::string(e.what()).find("Another program holds the key Ctrl+Alt+T"), std::string::npos);
    }
    // A failed key does not cost the hook.
    EXPECT_NE(set.hookHandle(), 0u);
    EXPECT_TRUE(engine.macros.empty());
    AnnounceTimeHotKey::rearm(set, HotKeyPair{true, kCtrlAltA}, speak);
    EXPECT_EQ(engine.press(kCtrlAltA), 1);
}

TEST_F(AnnounceTimeRegistration, AFailedHookAtCreationIsInstalledByTheNextOk)
{
    // A second engine is needed because the fixture's constructor has already installed a hook on
    // the first.
    FakeMacroEngine refusing;
    refusing.refuseHook = true;
    TMacroSet failing(refusing);
    EXPECT_THROW(failing.InstallHook(), EHookError);
    refusing.refuseHook = false;
    // rearm also has to work on a set whose handle is still 0, where there is no old hook to
    // remove.
    AnnounceTimeHotKey::rearm(failing, HotKeyPair{true, 852}, speak);
    EXPECT_EQ(refusing.press(852), 1);
}
