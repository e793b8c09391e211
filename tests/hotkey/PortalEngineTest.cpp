// The desktop's shortcuts engine when the desktop cannot give them: the macros go to the X11 engine,
// which answers for them as it always did, and the error box hears of it once.
#include "hotkey/portal/PortalMacroEngine.h"
#include "tests/support/FakeMacroEngine.h"
#include "tests/support/TestCoreApplication.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Fixture
{
    FakeMacroEngine *x11;
    std::unique_ptr<PortalMacroEngine> engine;
    std::vector<std::string> said;

    explicit Fixture(bool x11Available = true)
    {
        testCoreApplication();
        auto fake = std::make_unique<FakeMacroEngine>();
        fake->available = x11Available;
        x11 = fake.get();
        // A bus that is not there: the desktop's portal cannot be reached.
        engine = std::make_unique<PortalMacroEngine>(
            std::move(fake), QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                           QStringLiteral("nobus")));
        engine->setReport([this](const std::string &text) { said.push_back(text); });
    }

    void settle() { QCoreApplication::processEvents(); }
};

} // namespace

TEST(PortalMacroEngine, WithoutThePortalTheX11EngineTakesTheMacrosAndItIsSaidOnce)
{
    Fixture f;
    int spoken = 0;
    HookHandle hook = f.engine->installHook(nullptr, {});
    ASSERT_NE(hook, 0u);
    EXPECT_EQ(f.engine->installMacro(hook, 852, f.engine->scrapMacro(), "Announce Time", [&] { ++spoken; }),
              MacroInstall::kInstalled);
    EXPECT_EQ(f.x11->press(852), 1);
    EXPECT_EQ(spoken, 1);
    // New options: the hook made afresh with the key on it, as the application does.
    f.engine->uninstallHook(hook);
    EXPECT_EQ(hook, 0u);
    EXPECT_EQ(f.x11->press(852), 0) << "the old hook's macro went with it";
    hook = f.engine->installHook(nullptr, {});
    f.engine->installMacro(hook, 852, f.engine->scrapMacro(), "Announce Time", [&] { ++spoken; });
    EXPECT_EQ(f.x11->macros.size(), 1u);
    f.settle();
    ASSERT_EQ(f.said.size(), 1u);
    EXPECT_NE(f.said[0].find("Ctrl+Alt+T works only while an X11 window has the focus"), std::string::npos)
        << f.said[0];
    EXPECT_NE(f.said[0].find("no session bus"), std::string::npos) << f.said[0];
    EXPECT_EQ(f.engine->route().kind, HotKeyRoute::Kind::X11AfterDesktop);
}

TEST(PortalMacroEngine, TheX11EnginesOwnRefusalIsAnsweredAsBefore)
{
    Fixture f;
    f.x11->installResult[852] = MacroInstall::kHeldByOtherProgram;
    const HookHandle hook = f.engine->installHook(nullptr, {});
    EXPECT_EQ(f.engine->installMacro(hook, 852, f.engine->scrapMacro(), "Announce Time", [] {}),
              MacroInstall::kHeldByOtherProgram)
        << "so that the program raises its install error as on an X11 desktop";
    EXPECT_EQ(f.engine->installMacro(hook, 0xE5, f.engine->scrapMacro(), "Other", [] {}),
              MacroInstall::kFailed)
        << "a key no engine accepts";
}

TEST(PortalMacroEngine, WithoutX11EitherTheHotKeyIsSaidNotToWork)
{
    Fixture f(false);
    const HookHandle hook = f.engine->installHook(nullptr, {});
    f.engine->installMacro(hook, 852, f.engine->scrapMacro(), "Announce Time", [] {});
    f.settle();
    ASSERT_EQ(f.said.size(), 1u);
    EXPECT_NE(f.said[0].find("does not work"), std::string::npos) << f.said[0];
    EXPECT_FALSE(f.engine->hotKeysAvailable());
}

TEST(PortalMacroEngine, NothingIsSaidWhileNoHotKeyIsInUse)
{
    Fixture f;
    HookHandle hook = f.engine->installHook(nullptr, {});
    f.settle();
    f.engine->uninstallHook(hook);
    f.settle();
    EXPECT_TRUE(f.said.empty());
}
