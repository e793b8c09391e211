// The X11 macro engine on a real X server (Xvfb), pressed through XTest with xdotool: the hot key in
// every lock state, a held key, a key another program holds, an xterm that must not see the key, a
// key that comes with a new keymap, a click that speaks and still reaches its window, and the
// chooser, which gets the hot key itself while it has the focus.
#include "hotkey/x11/XcbMacroEngine.h"
#include "hotkey/EInstallMacro.h"
#include "hotkey/TMacroSet.h"
#include "hotkey/widgets/WMacro.h"

#include "tests/support/TempFolder.h"
#include "tests/support/XServer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// One X server and one application for the whole run: Qt's X connection lives as long as the process.
class XDisplay : public ::testing::Environment
{
public:
    void SetUp() override
    {
        failure = server.start(WindowManager::None);
        if (!failure.empty())
            return;
        if (!TestProcess::onPath("xdotool"))
            failure = "xdotool is not installed";
        ::setenv("DISPLAY", server.display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "tests_hotkey_x11";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

    TestXServer server;
    std::string failure;
    std::unique_ptr<QApplication> app;
};

XDisplay *display = static_cast<XDisplay *>(::testing::AddGlobalTestEnvironment(new XDisplay));

int run(const std::vector<std::string> &argv)
{
    const pid_t pid = TestProcess::spawnWith(argv, display->server.display());
    int status = -1;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An X client for the length of one case.
struct Client
{
    explicit Client(const std::vector<std::string> &argv, int stdoutFd = -1)
        : pid(TestProcess::spawnWith(argv, display->server.display(), stdoutFd))
    {}
    ~Client() { TestProcess::stop(pid); }
    pid_t pid;
};

void xdotool(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    ASSERT_EQ(run(args), 0);
}

class XcbEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!display->failure.empty())
            GTEST_SKIP() << display->failure;
        c = display->server.connection();
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        engine = std::make_unique<XcbMacroEngine>();
        set = std::make_unique<TMacroSet>(*engine);
        ASSERT_TRUE(engine->hotKeysAvailable());
        ASSERT_TRUE(set->InstallHook());
    }
    void TearDown() override
    {
        if (set)
            set->UninstallHook();
        set.reset();
        engine.reset();
        locks(0);
    }

    // Installs a key that counts its presses.
    int &install(KeyCode key)
    {
        int &count = counts[key];
        set->InstallMacro(key, set->ScrapMacro(), "Announce Time", [&count] { ++count; });
        return count;
    }

    // Presses are handled in order: once a later key has arrived, the earlier ones have too.
    void settle()
    {
        int &barrier = install(Key::make(0x7B, Key::kCtrl | Key::kAlt | Key::kShift)); // F12
        const int before = barrier;
        xdotool({"key", "ctrl+alt+shift+F12"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return barrier == before + 1; }, 10000));
    }

    std::uint16_t modifierState()
    {
        auto *r = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
        const std::uint16_t mask = r ? r->mask : 0;
        std::free(r);
        return mask;
    }

    // Sets Caps Lock and Num Lock to the given modifier bits.
    void locks(std::uint16_t wanted)
    {
        for (const auto &[bit, key] :
             {std::pair{XCB_MOD_MASK_LOCK, "Caps_Lock"}, std::pair{XCB_MOD_MASK_2, "Num_Lock"}}) {
            if ((modifierState() & bit) != (wanted & bit))
                xdotool({"key", key});
            ASSERT_TRUE(QTest::qWaitFor([&] { return (modifierState() & bit) == (wanted & bit); }, 5000))
                << key;
        }
    }

    std::vector<xcb_keysym_t> keymap(std::uint8_t &perKeycode)
    {
        const xcb_setup_t *setup = xcb_get_setup(c);
        auto *r = xcb_get_keyboard_mapping_reply(
            c,
            xcb_get_keyboard_mapping(c, setup->min_keycode,
                                     static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
            nullptr);
        perKeycode = r->keysyms_per_keycode;
        const auto *syms = xcb_get_keyboard_mapping_keysyms(r);
        std::vector<xcb_keysym_t> result(syms, syms + xcb_get_keyboard_mapping_keysyms_length(r));
        std::free(r);
        return result;
    }

    xcb_keycode_t keycodeOf(xcb_keysym_t sym)
    {
        std::uint8_t per = 0;
        const auto syms = keymap(per);
        for (std::size_t k = 0; k * per < syms.size(); ++k) {
            if (syms[k * per] == sym)
                return static_cast<xcb_keycode_t>(xcb_get_setup(c)->min_keycode + k);
        }
        return 0;
    }

    void setKeysyms(xcb_keycode_t code, xcb_keysym_t sym)
    {
        std::uint8_t per = 0;
        keymap(per);
        std::vector<xcb_keysym_t> syms(per, XCB_NO_SYMBOL);
        syms[0] = syms[1 % per] = sym;
        auto *error = xcb_request_check(c, xcb_change_keyboard_mapping_checked(c, 1, code, per, syms.data()));
        EXPECT_EQ(error, nullptr);
        std::free(error);
    }

    // Whether some other client holds the key: then this connection's grab is refused.
    bool heldElsewhere(xcb_keycode_t code, std::uint16_t mods)
    {
        auto *error = xcb_request_check(
            c, xcb_grab_key_checked(c, 0, root, mods, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        const bool held = error && error->error_code == 10;
        std::free(error);
        if (!held)
            xcb_ungrab_key(c, code, root, mods);
        xcb_flush(c);
        return held;
    }

    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
    std::unique_ptr<XcbMacroEngine> engine;
    std::unique_ptr<TMacroSet> set;
    std::map<KeyCode, int> counts;
};

} // namespace

TEST_F(XcbEngine, TheHotKeySpeaksWithCapsLockAndNumLockOnAndOff)
{
    EXPECT_TRUE(engine->mousePresent()) << "Xvfb has a mouse";
    int &spoken = install(852);
    int expected = 0;
    for (const std::uint16_t state :
         {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), std::uint16_t(XCB_MOD_MASK_2),
          std::uint16_t(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}) {
        locks(state);
        xdotool({"key", "ctrl+alt+t"});
        ++expected;
        EXPECT_TRUE(QTest::qWaitFor([&] { return spoken == expected; }, 10000)) << "lock state " << state;
    }
    locks(0);
    // Other combinations of the key are not the hot key.
    xdotool({"key", "ctrl+alt+y", "t", "ctrl+t", "alt+t", "ctrl+alt+shift+t"});
    settle();
    EXPECT_EQ(spoken, expected);

    // Removing the hook lets go of the key for everybody.
    const xcb_keycode_t t = keycodeOf('t');
    EXPECT_TRUE(heldElsewhere(t, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    set->UninstallHook();
    EXPECT_FALSE(heldElsewhere(t, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    EXPECT_FALSE(heldElsewhere(t, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK));
}

TEST_F(XcbEngine, AKeyHeldDownSpeaksOnce)
{
    int &spoken = install(852);
    xdotool({"keydown", "ctrl+alt+t"});
    // Held for a second: the server repeats the key some ten times meanwhile.
    QTest::qWait(1000);
    xdotool({"keyup", "t"});
    xdotool({"keyup", "ctrl+alt"});
    settle();
    EXPECT_EQ(spoken, 1);
    xdotool({"key", "ctrl+alt+t"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return spoken == 2; }, 10000)) << "the next press speaks again";
}

TEST_F(XcbEngine, AKeyAnotherProgramHoldsIsTheInstallErrorAndOursOnceItLetsGo)
{
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    std::optional<Client> helper(std::in_place, std::vector<std::string>{HOTKEY_GRAB_HELPER}, out[1]);
    ::close(out[1]);
    auto line = [&] {
        std::string text;
        char ch = 0;
        pollfd p{out[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) == 1 && ::read(out[0], &ch, 1) == 1 && ch != '\n')
            text += ch;
        return text;
    };
    ASSERT_EQ(line(), "grabbed");
    try {
        install(852);
        ADD_FAILURE() << "no EInstallMacro";
    } catch (const EInstallMacro &e) {
        EXPECT_EQ(std::string(e.what()).rfind("Another program holds the key Ctrl+Alt+T", 0), 0u) << e.what();
    }
    // The key goes to the program that holds it, in every lock state; the variants the server did
    // grant were let go again.
    xdotool({"key", "ctrl+alt+t"});
    EXPECT_EQ(line(), "pressed");
    const xcb_keycode_t t = keycodeOf('t');
    EXPECT_FALSE(heldElsewhere(t, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK));
    // The hook goes on serving other keys.
    int &other = install(Key::make('Y', Key::kCtrl | Key::kAlt));
    xdotool({"key", "ctrl+alt+y"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return other == 1; }, 10000));

    // Once the other program has let go, the key is ours without registering it again: X tells no
    // one, so the engine tries again now and then.
    helper.reset();
    ::close(out[0]);
    const int &spoken = counts[852];
    bool taken = false;
    for (int i = 0; i < 40 && !taken; ++i) {
        xdotool({"key", "ctrl+alt+t"});
        taken = QTest::qWaitFor([&] { return spoken > 0; }, 500);
    }
    EXPECT_TRUE(taken);
}

TEST_F(XcbEngine, TheFocusedXtermDoesNotGetTheHotKey)
{
    if (!TestProcess::onPath("xterm"))
        GTEST_SKIP() << "xterm is not installed";
    TempFolder folder;
    const std::string file = folder.file("typed");
    const Client xterm({"xterm", "-name", "hotkeyterm", "-e", "sh", "-c", "cat > '" + file + "'"});
    const pid_t search = TestProcess::spawnWith({"xdotool", "search", "--sync", "--onlyvisible",
                                                 "--classname", "hotkeyterm", "windowfocus", "--sync", "%1"},
                                                display->server.display());
    int status = -1;
    ::waitpid(search, &status, 0);
    ASSERT_EQ(status, 0);
    int &spoken = install(852);
    xdotool({"key", "ctrl+alt+t"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return spoken == 1; }, 10000));
    xdotool({"type", "x"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return folder.read("typed").size() >= 2; }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(folder.read("typed"), "x\n");

    // With the grabs lifted (the chooser has the focus) the key goes where the focus is.
    engine->liftGrabs();
    xdotool({"key", "ctrl+alt+t"});
    xdotool({"type", "y"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return folder.read("typed").size() > 4; }, 10000));
    QTest::qWait(100);
    EXPECT_NE(folder.read("typed"), "x\ny\n");
    EXPECT_EQ(spoken, 1);
    engine->restoreGrabs();
    xdotool({"key", "ctrl+alt+t"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return spoken == 2; }, 10000));
}

TEST_F(XcbEngine, AKeyTheKeyboardLacksIsReportedAndGrabbedWhenTheKeymapBringsIt)
{
    constexpr xcb_keysym_t kF24 = 0xFFD5;
    constexpr KeyCode key = Key::make(0x87, Key::kCtrl | Key::kAlt); // Ctrl+Alt+F24
    // Take F24 off the keyboard (the engine reads the map anew when it changes), and find a free key.
    set.reset();
    engine.reset();
    for (xcb_keycode_t code; (code = keycodeOf(kF24)) != 0;)
        setKeysyms(code, XCB_NO_SYMBOL);
    std::uint8_t per = 0;
    const auto syms = keymap(per);
    xcb_keycode_t spare = 0;
    for (std::size_t k = syms.size() / per; k-- > 0 && spare == 0;) {
        if (std::all_of(syms.begin() + k * per, syms.begin() + (k + 1) * per, [](auto s) { return s == 0; }))
            spare = static_cast<xcb_keycode_t>(xcb_get_setup(c)->min_keycode + k);
    }
    ASSERT_NE(spare, 0);
    engine = std::make_unique<XcbMacroEngine>();
    set = std::make_unique<TMacroSet>(*engine);
    set->InstallHook();

    try {
        install(key);
        ADD_FAILURE() << "no EInstallMacro";
    } catch (const EInstallMacro &e) {
        EXPECT_EQ(std::string(e.what()).rfind("The key Ctrl+Alt+F24 is not on the keyboard", 0), 0u)
            << e.what();
    }
    setKeysyms(spare, kF24);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return heldElsewhere(spare, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1); }, 10000))
        << "not grabbed after the keymap change";
    xdotool({"key", "ctrl+alt+F24"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts[key] == 1; }, 10000));
    setKeysyms(spare, XCB_NO_SYMBOL);
}

namespace {

// A window that counts the presses of each button it gets.
class ClickTarget : public QWidget
{
public:
    std::map<Qt::MouseButton, int> presses;

protected:
    void mousePressEvent(QMouseEvent *event) override { ++presses[event->button()]; }
};

} // namespace

TEST_F(XcbEngine, AClickChosenAsTheHotKeySpeaksAndStillReachesTheWindowUnderThePointer)
{
    ClickTarget target;
    target.setGeometry(0, 0, 300, 300);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    int &spoken = install(Key::make(Key::VK_RBUTTON, Key::kCtrl));
    xdotool({"mousemove", "100", "100"});
    xdotool({"keydown", "ctrl", "click", "3", "keyup", "ctrl"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return spoken == 1; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.presses[Qt::RightButton] == 1; }, 10000));
    // A click without Ctrl is only a click.
    xdotool({"click", "3"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.presses[Qt::RightButton] == 2; }, 10000));
    settle();
    EXPECT_EQ(spoken, 1);
}

TEST_F(XcbEngine, PressingTheHotKeyInTheChooserChoosesItInsteadOfSpeaking)
{
    int &spoken = install(852);
    QWidget window;
    window.setGeometry(0, 0, 300, 100);
    auto *chooser = new TMacroKeyComboBox(*engine, &window);
    auto *other = new QLineEdit(&window);
    chooser->setGeometry(10, 10, 280, 30);
    other->setGeometry(10, 50, 280, 30);
    EXPECT_EQ(chooser->mousePresence(), MousePresence::Present);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    chooser->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->hasFocus(); }));
    xdotool({"key", "ctrl+alt+t"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooser->keyCode() == 852; }, 10000));
    EXPECT_EQ(chooser->keyText(), "Ctrl+Alt+T");
    // A key is the key, whatever symbol the modifiers make of it.
    xdotool({"key", "ctrl+shift+1"});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return chooser->keyCode() == Key::make('1', Key::kCtrl | Key::kShift); }, 10000));
    EXPECT_EQ(chooser->keyText(), "Ctrl+Shift+1");
    EXPECT_EQ(spoken, 0);
    // Back in another control the key speaks again.
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    xdotool({"key", "ctrl+alt+t"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return spoken == 1; }, 10000));
    EXPECT_TRUE(other->text().isEmpty());
}
