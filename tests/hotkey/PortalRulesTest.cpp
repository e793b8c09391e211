// The hot key on a Wayland session: which engine, the desktop's trigger format, one announcement per
// press of a shortcut, and what the options dialog says.
#include "hotkey/HotKeyBackendChoice.h"
#include "hotkey/HotKeyRoute.h"
#include "hotkey/PortalTrigger.h"
#include "hotkey/ShortcutPresses.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(HotKeyBackendChoice, AWaylandSessionAsksTheDesktopAndAnX11SessionGrabs)
{
    using namespace HotKeyBackendChoice;
    const struct
    {
        const char *waylandDisplay;
        const char *sessionType;
        Backend backend;
    } cases[] = {
        {nullptr, nullptr, Backend::X11Grab},         {"", "x11", Backend::X11Grab},
        {nullptr, "tty", Backend::X11Grab},           {"wayland-0", nullptr, Backend::DesktopPortal},
        {nullptr, "wayland", Backend::DesktopPortal}, {"wayland-1", "x11", Backend::DesktopPortal},
    };
    for (const auto &c : cases)
        EXPECT_EQ(backend(session(c.waylandDisplay, c.sessionType)), c.backend)
            << (c.waylandDisplay ? c.waylandDisplay : "null") << " "
            << (c.sessionType ? c.sessionType : "null");
}

TEST(PortalTrigger, KeysInTheShortcutsFormatAndNoneForAMouseButton)
{
    const std::pair<KeyCode, std::optional<std::string>> cases[] = {
        {852, "CTRL+ALT+t"},
        {634, "ALT+F11"},
        {1914, "CTRL+ALT+SHIFT+F11"},
        {Key::make(0xBA, Key::kCtrl), "CTRL+semicolon"},
        {Key::make(0x65, Key::kCtrl | Key::kAlt), "CTRL+ALT+KP_5"},
        {Key::make(Key::VK_RETURN, Key::kAlt), "ALT+Return"},
        {Key::make('7', Key::kShift | Key::kCtrl), "CTRL+SHIFT+7"},
        {Key::VK_PAUSE, "Pause"},
        {Key::make(Key::VK_RBUTTON, Key::kCtrl), std::nullopt},
        {Key::make(0xE5, Key::kCtrl), std::nullopt},
    };
    for (const auto &[code, trigger] : cases)
        EXPECT_EQ(PortalTrigger::trigger(code), trigger) << code;
}

TEST(PortalTrigger, ShortcutIdsAreLowerCaseWordsJoinedByDashes)
{
    EXPECT_EQ(PortalTrigger::shortcutId("Announce Time"), "announce-time");
    EXPECT_EQ(PortalTrigger::shortcutId("  Say it, now! "), "say-it-now");
    EXPECT_EQ(PortalTrigger::shortcutId("!!"), "shortcut");
}

TEST(ShortcutPresses, AutoRepeatSpeaksOnceAndADesktopWithoutDeactivatedStillGetsTheNextPress)
{
    ShortcutPresses presses;
    EXPECT_TRUE(presses.activated("a", 0));
    // Held: repeats every 30 ms for longer than the held time in all, each one a repeat.
    for (std::int64_t t = 30; t < 3 * ShortcutPresses::kHeldMs; t += 30)
        EXPECT_FALSE(presses.activated("a", t)) << t;
    EXPECT_TRUE(presses.activated("b", 3000)) << "another shortcut is a press of its own";
    presses.deactivated("a");
    EXPECT_TRUE(presses.activated("a", 3010)) << "a press right after the release";
    // No Deactivated: a pause as long as the held time ends the press.
    EXPECT_TRUE(presses.activated("a", 3010 + ShortcutPresses::kHeldMs));
}

TEST(HotKeyRouteText, TheOptionsSayWhoSetTheKeyOrWhyTheGrabIsUsed)
{
    HotKeyRoute desktop{HotKeyRoute::Kind::Desktop, {{"Announce Time", "Ctrl+Alt+T"}}, "", true};
    EXPECT_EQ(HotKeyRouteText::lines(desktop),
              std::vector<std::string>{"Announce Time: Ctrl+Alt+T, set by the desktop"});
    desktop.bound[0].second.clear();
    ASSERT_EQ(HotKeyRouteText::lines(desktop).size(), 1u);
    EXPECT_EQ(HotKeyRouteText::lines(desktop)[0].find("no key yet"), 15u);
    EXPECT_TRUE(HotKeyRouteText::lines(HotKeyRoute{}).empty()) << "nothing on an X11 session";

    HotKeyRoute fallback{HotKeyRoute::Kind::X11AfterDesktop, {}, "the desktop refused the shortcut", true};
    EXPECT_EQ(HotKeyRouteText::lines(fallback)[0],
              "The hot key works only while an X11 window has the focus: the desktop refused the shortcut.");
    fallback.x11 = false;
    EXPECT_NE(HotKeyRouteText::lines(fallback)[0].find("does not work"), std::string::npos);
}
