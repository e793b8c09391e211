// Program entry: one copy per user (settled before the toolkit starts, so a second copy needs no
// display), the backends chosen once, the application object, its windows, and the ways the program
// is told to end (window closed, signal, session end, display lost), all going through the save.
#include "app/application/Application.h"
#include "app/mainwindow/AppIcon.h"
#include "app/mainwindow/Newclock.h"
#include "app/windows/ProgramWindows.h"
#include "cdplayer/cdio/CdioDevice.h"
#include "hotkey/portal/HotKeyEngines.h"
#include "platform/BootClock.h"
#include "platform/DataFolder.h"
#include "platform/HomeFolder.h"
#include "platform/ShutdownWatch.h"
#include "platform/SignalNotifier.h"
#include "platform/SingleInstance.h"
#include "platform/SystemClock.h"
#include "platform/desktop/XcbDesktop.h"
#include "platform/help/HelpContext.h"
#include "platform/launcher/PosixLauncher.h"
#include "platform/launcher/WaiterRestart.h"
#include "platform/sound/SdlSound.h"
#include "voice/QtClipSource.h"

#include <QApplication>
#include <QMessageBox>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr const char *kUsage =
    "Usage: horavox [-iconic] [toolkit options]\n"
    "Hora Vox, a talking desk clock: it shows the time, speaks it, and runs alarms and timers.\n"
    "\n"
    "  -iconic     start minimized\n"
    "  --help      show this text and end\n"
    "  --version   show the version and end\n"
    "\n"
    "Started while a clock is running, it asks that clock to speak the time and come to the front.\n"
    "Settings and alarms are kept in $HORAVOX_HOME, else $XDG_CONFIG_HOME/horavox, else\n"
    "~/.config/horavox. The hot key, Ctrl+Alt+T unless another is chosen, speaks the time.\n";

// Says why the clock cannot run, in a box when there is a display to show one.
int refuseToRun(int argc, char *argv[], const std::string &why)
{
    std::fprintf(stderr, "horavox: %s\n", why.c_str());
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        QApplication app(argc, argv);
        QMessageBox::critical(nullptr, QStringLiteral("Hora Vox"), QString::fromStdString(why));
    }
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // A file-size limit must fail a write, as a full disk does (the old file kept, the user told), not
    // end the clock in the middle of a save. Programs the clock starts get the signal's default back.
    std::signal(SIGXFSZ, SIG_IGN);

    // -iconic starts the clock minimized; the other arguments go to the toolkit. --help and --version
    // answer and end before anything else, so they never start or wake a clock.
    bool iconic = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "--version") == 0) {
            std::fputs(argv[i][2] == 'h' ? kUsage : "Hora Vox " HORAVOX_VERSION "\n", stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "-iconic") == 0)
            iconic = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;

    std::string folder;
    try {
        folder = dataFolder();
    } catch (const ENoDataFolder &e) {
        return refuseToRun(argc, argv, e.what());
    }
    const std::string runtimeFolder = SingleInstance::defaultFolder(folder);
    SingleInstance single(runtimeFolder);
    switch (single.claim()) {
    case SingleInstance::Role::Second:
        return 0;
    case SingleInstance::Role::Failed:
        return refuseToRun(argc, argv,
                           "The clock could not reach a running copy of itself, nor make itself the "
                           "running copy (" +
                               single.socketPath() +
                               "), so it does not start a second "
                               "clock on the same files.");
    case SingleInstance::Role::First:
        break;
    }

    // Programs started by alarms and DOS lines get the environment the clock was started with, not
    // what the clock sets for its own toolkit below.
    PosixLauncher launcher(homeFolder().value_or(std::string()));
    WaiterRestart restart(homeFolder().value_or(std::string()), runtimeFolder);

    // On a Wayland desktop the clock runs through XWayland: the title-bar clock and the hot key need X11.
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The clock's repaints are a few hundred pixels; through shared memory each one costs a round trip
    // to the X server and a hand-over between threads, more than sending the pixels themselves.
    if (!std::getenv("QT_XCB_NO_MITSHM"))
        setenv("QT_XCB_NO_MITSHM", "1", 1);

    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hora Vox"));
    QApplication::setApplicationVersion(QStringLiteral(HORAVOX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(HORAVOX_APP_ID));
    QApplication::setWindowIcon(makeAppIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    HelpContext::installF1(&qtApp);

    SystemClock clock;
    BootClock elapsed;
    SdlSound sound;
    CdioDevice cd(sound);
    QtClipSource clips;
    XcbDesktop desktop;
    HotKeyEngines hotKeys(HotKeyEngines::sessionFromEnvironment());
    Application app(folder, ClockServices{clock, sound, clips, launcher, desktop, restart, hotKeys.engine(),
                                          cd, elapsed});
    ProgramWindows windows(app, nullptr);
    TMain mainWindow(app);
    windows.setMainWindow(&mainWindow);
    single.serve([&app] { app.announceRequest(); });

    // Without a window to ask (signal, display lost), the files are saved once and the program ends.
    ShutdownWatch shutdown([&mainWindow] { mainWindow.closeForSession(); },
                           [&mainWindow, &app] {
                               if (mainWindow.saved())
                                   return;
                               mainWindow.writeLastPlacement();
                               app.SaveSettings(Application::Report::StandardError);
                           });
    // Programs started by alarms are collected as soon as they end, not left as zombies.
    SignalNotifier childExits({SIGCHLD}, [&launcher] { launcher.reap(); });
    QObject::connect(&qtApp, &QGuiApplication::commitDataRequest, &mainWindow,
                     [&mainWindow] { mainWindow.commitForSession(); });
    QObject::connect(&qtApp, &QCoreApplication::aboutToQuit, &mainWindow,
                     [&mainWindow] { mainWindow.endWithoutAsking(); });

    if (iconic)
        mainWindow.showMinimized();
    else
        mainWindow.show();
    app.showStartupNotices();
    // The hot key's message about the desktop comes once the window is up, as the other notices do.
    hotKeys.reportTo([&app](const std::string &text) { app.reportError(text); });
    return qtApp.exec();
}
