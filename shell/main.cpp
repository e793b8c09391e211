// Program entry: one copy per user (settled before the toolkit starts, so a second copy needs no
// display), the backends chosen once, the application object, its windows, and the ways the program
// is told to end (window closed, signal, session end, display lost), all going through the save.
#include "cdplayer/cdio/CdioDevice.h"
#include "core/application/Application.h"
#include "hotkey/portal/HotKeyEngines.h"
#include "platform/BootClock.h"
#include "platform/DataFolder.h"
#include "platform/HomeFolder.h"
#include "platform/SpeechAwareSound.h"
#include "platform/SystemClock.h"
#include "platform/desktop/XcbDesktop.h"
#include "platform/help/HelpContext.h"
#include "platform/launcher/PosixLauncher.h"
#include "platform/launcher/WaiterRestart.h"
#include "platform/qt/ShutdownWatch.h"
#include "platform/qt/SignalNotifier.h"
#include "platform/qt/SingleInstance.h"
#include "platform/sound/SdlSound.h"
#include "platform/speech/SpeechdService.h"
#include "shell/mainwindow/AppIcon.h"
#include "shell/mainwindow/Newclock.h"
#include "shell/windows/ProgramWindows.h"
#include "voice/QtClipSource.h"
#include "voice/QtShortTime.h"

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

// -iconic starts the clock minimized; the other arguments go to the toolkit. --help and --version
// answer and end before anything else, so they never start or wake a clock: their exit code is
// returned.
std::optional<int> takeArguments(int &argc, char *argv[], bool &iconic)
{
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
    return std::nullopt;
}

// One copy per user, settled before the toolkit starts, so a second copy needs no display: it asks
// the running clock to speak and ends. The exit code when this copy does not run.
std::optional<int> claimTheOneCopy(SingleInstance &single, int argc, char *argv[])
{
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
    return std::nullopt;
}

// How programs are started: made before the toolkit's set-up, so that programs started by alarms and
// DOS lines get the environment the clock was started with, not what the clock sets for itself.
struct ProgramStarters
{
    explicit ProgramStarters(const std::string &runtimeFolder)
        : launcher(homeFolder().value_or(std::string())),
          restart(homeFolder().value_or(std::string()), runtimeFolder)
    {}
    PosixLauncher launcher;
    WaiterRestart restart;
};

void setUpPlatform()
{
    // On a Wayland desktop the clock runs through XWayland: the title-bar clock and the hot key need X11.
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The clock's repaints are a few hundred pixels; through shared memory each one costs a round trip
    // to the X server and a hand-over between threads, more than sending the pixels themselves.
    if (!std::getenv("QT_XCB_NO_MITSHM"))
        setenv("QT_XCB_NO_MITSHM", "1", 1);
}

void setUpToolkit(QApplication &qtApp)
{
    QApplication::setApplicationName(QStringLiteral("Hora Vox"));
    QApplication::setApplicationVersion(QStringLiteral(HORAVOX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(HORAVOX_APP_ID));
    QApplication::setWindowIcon(makeAppIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    HelpContext::installF1(&qtApp);
}

// The backends, chosen here once; fakes stand in for them in the tests.
struct Backends
{
    ClockServices services(ProgramStarters &starters)
    {
        return ClockServices{
            clock, sound, clips, starters.launcher, desktop, starters.restart, hotKeys.engine(), cd, elapsed};
    }
    SystemClock clock;
    BootClock elapsed;
    SdlSound device;
    CdioDevice cd{device};
    // libspeechd is opened only when the clock first speaks through the desktop's speech service.
    SpeechdService speech;
    SpeechAwareSound sound{device, speech};
    QtClipSource clips;
    XcbDesktop desktop;
    HotKeyEngines hotKeys{HotKeyEngines::sessionFromEnvironment()};
};

// The ways the program is told to end, each going through the close sequence: a signal, the display
// lost, the session's commit and its end. Programs started by alarms are collected as they end.
struct Endings
{
    Endings(QApplication &qtApp, CloseSequence &closing, PosixLauncher &launcher, QObject *context)
        : shutdown([&closing] { closing.sessionEnds(); }, [&closing] { closing.saveAtExit(); }),
          childExits({SIGCHLD}, [&launcher] { launcher.reap(); })
    {
        QObject::connect(&qtApp, &QGuiApplication::commitDataRequest, context,
                         [&closing] { closing.commitForSession(); });
        QObject::connect(&qtApp, &QCoreApplication::aboutToQuit, context,
                         [&closing] { closing.endWithoutAsking(); });
    }
    ShutdownWatch shutdown;
    SignalNotifier childExits;
};

} // namespace

int main(int argc, char *argv[])
{
    // A file-size limit must fail a write, as a full disk does (the old file kept, the user told), not
    // end the clock in the middle of a save. Programs the clock starts get the signal's default back.
    std::signal(SIGXFSZ, SIG_IGN);

    bool iconic = false;
    if (const std::optional<int> answered = takeArguments(argc, argv, iconic))
        return *answered;

    std::string folder;
    try {
        folder = dataFolder();
    } catch (const ENoDataFolder &e) {
        return refuseToRun(argc, argv, e.what());
    }
    const std::string runtimeFolder = SingleInstance::defaultFolder(folder);
    SingleInstance single(runtimeFolder);
    if (const std::optional<int> notThisCopy = claimTheOneCopy(single, argc, argv))
        return *notThisCopy;

    ProgramStarters starters(runtimeFolder);
    setUpPlatform();
    QApplication qtApp(argc, argv);
    setUpToolkit(qtApp);

    Backends backends;
    Application app(folder, backends.services(starters));
    app.setSpeechService(&backends.speech, QtShortTime);
    ProgramWindows windows(app, nullptr);
    TMain mainWindow(app);
    windows.setMainWindow(&mainWindow);
    single.serve([&app] { app.announceRequest(); });
    Endings endings(qtApp, app.closing(), starters.launcher, &mainWindow);

    if (iconic)
        mainWindow.showMinimized();
    else
        mainWindow.show();
    app.showStartupNotices();
    // The hot key's message about the desktop comes once the window is up, as the other notices do.
    backends.hotKeys.reportTo([&app](const std::string &text) { app.reportError(text); });
    return qtApp.exec();
}
