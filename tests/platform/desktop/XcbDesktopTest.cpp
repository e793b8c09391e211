// The xcb desktop on a real X server: a real X client's windows found by process, closed and iconified.
#include "platform/desktop/XcbDesktop.h"
#include "platform/launcher/PosixLauncher.h"

#include "tests/support/TestCoreApplication.h"
#include "tests/support/XServer.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <xcb/xcb.h>

namespace {

using TestProcess::ended;

// An Xvfb of its own for each case, optionally with openbox.
class XServer : public ::testing::Test
{
protected:
    void startServer(bool withWindowManager)
    {
        if (!TestProcess::onPath("xmessage"))
            GTEST_SKIP() << "xmessage is not installed";
        const std::string failure =
            m_server.start(withWindowManager ? WindowManager::Openbox : WindowManager::None);
        if (!failure.empty())
            GTEST_SKIP() << failure;
        m_display = m_server.display();
        m_connection = m_server.connection();
    }

    // The ICCCM state of a client window: 1 normal, 3 iconic, 0 none.
    std::uint32_t wmState(xcb_window_t w)
    {
        const char name[] = "WM_STATE";
        auto *atom = xcb_intern_atom_reply(m_connection,
                                           xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        auto *prop = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, w, atom->atom, atom->atom, 0, 2), nullptr);
        std::uint32_t state = 0;
        if (prop && prop->format == 32 && prop->value_len >= 1)
            state = *static_cast<std::uint32_t *>(xcb_get_property_value(prop));
        std::free(prop);
        std::free(atom);
        return state;
    }

    std::string diagnosis() const { return m_server.diagnosis(); }
    pid_t client(const std::vector<std::string> &argv) { return m_server.client(argv); }

    TestXServer m_server;
    std::string m_display;
    xcb_connection_t *m_connection = nullptr;
};

// The executable's one core application, shared with the title cases.
QCoreApplication &app()
{
    return testCoreApplication();
}

} // namespace

TEST(XcbDesktopWithoutX, DoesNothingWithoutAConnection)
{
    app();
    XcbDesktop desktop; // no Qt X11 connection in this process
    EXPECT_FALSE(desktop.available());
    EXPECT_EQ(desktop.closeWindowsOfProcess(::getpid()), 0);
    desktop.minimizeWindowsOfProcess(::getpid());
    // The title-bar clock finds no window and writes nothing; the free memory is there all the same.
    EXPECT_EQ(desktop.activeWindow(), 0u);
    EXPECT_EQ(desktop.ownerWindow(5), 0u);
    EXPECT_EQ(desktop.windowTitle(5), "");
    desktop.watchTitle(5);
    desktop.setWindowTitle(5, "x");
    desktop.restoreWindowTitle(5);
    desktop.setTitleListener([] {});
    desktop.processPendingEvents();
    EXPECT_GT(desktop.freeResourcesPercent(), 0);
}

using XcbDesktopTest = XServer;

TEST_F(XcbDesktopTest, ClosesTheWindowsOfOneProcessOnly)
{
    app();
    startServer(true);
    const pid_t target = client({"xmessage", "-name", "target", "close me"});
    const pid_t bystander = client({"xmessage", "-name", "bystander", "leave me"});
    XcbDesktop desktop(m_connection);
    ASSERT_TRUE(desktop.available());
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.windowsOfProcess(target).size() == 1; }, 10000))
        << diagnosis();
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.windowsOfProcess(bystander).size() == 1; }, 10000))
        << diagnosis();

    EXPECT_EQ(desktop.closeWindowsOfProcess(target), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended(target); }, 10000));
    QTest::qWait(200);
    EXPECT_FALSE(ended(bystander));
    EXPECT_EQ(desktop.windowsOfProcess(bystander).size(), 1u);
    EXPECT_EQ(desktop.closeWindowsOfProcess(0), 0);
}

TEST_F(XcbDesktopTest, WithoutAWindowManagerTheWindowIsAskedDirectly)
{
    app();
    startServer(false);
    const pid_t target = client({"xmessage", "close me"});
    XcbDesktop desktop(m_connection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.windowsOfProcess(target).size() == 1; }, 10000));
    EXPECT_EQ(desktop.closeWindowsOfProcess(target), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended(target); }, 10000));
}

TEST_F(XcbDesktopTest, StartedMinimizedProgramIsIconified)
{
    app();
    startServer(true);
    // As the alarm does it: the launcher starts the program, the desktop then watches for its windows.
    setenv("DISPLAY", m_display.c_str(), 1);
    PosixLauncher launcher("/tmp");
    XcbDesktop desktop(m_connection);
    const auto instance = launcher.WinExec("/usr/bin/xmessage minimized", Launcher::SW_SHOWMINNOACTIVE);
    ASSERT_GE(instance, 32);
    const int pid = *launcher.pidOf(instance);
    m_server.adopt(pid);
    desktop.minimizeWindowsOfProcess(pid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.windowsOfProcess(pid).size() == 1; }, 10000))
        << diagnosis();
    const xcb_window_t w = desktop.windowsOfProcess(pid).front();
    EXPECT_TRUE(QTest::qWaitFor([&] { return wmState(w) == 3; }, 5000));
}
