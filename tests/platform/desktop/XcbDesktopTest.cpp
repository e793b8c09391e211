// The xcb desktop on a real X server: a real X client's windows found by process, closed and iconified.
#include "platform/desktop/XcbDesktop.h"
#include "platform/launcher/PosixLauncher.h"
#include "tests/platform/desktop/XServer.h"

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
    m_clients.push_back(pid);
    desktop.minimizeWindowsOfProcess(pid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.windowsOfProcess(pid).size() == 1; }, 10000))
        << diagnosis();
    const xcb_window_t w = desktop.windowsOfProcess(pid).front();
    EXPECT_TRUE(QTest::qWaitFor([&] { return wmState(w) == 3; }, 5000));
}
