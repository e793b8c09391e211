// Program entry: one copy per user, the application's shared state, the main window, and the ways
// the program is told to end (window closed, signal, session end, display lost) all going through the save.
#include "app/mainwindow/AppIcon.h"
#include "app/application/ClockState.h"
#include "app/mainwindow/Newclock.h"
#include "platform/DataFolder.h"
#include "platform/SingleInstance.h"
#include "platform/SystemClock.h"
#include "platform/desktop/XcbDesktop.h"
#include "platform/launcher/PosixLauncher.h"
#include "platform/sound/SdlSound.h"
#include "voice/QtClipSource.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM, SIGHUP and SIGINT close the clock through its save, from the event loop.
void watchSignals(TMain &window)
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
        window.closeForSession();
    });
    struct sigaction sa
    {
    };
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaction(sig, &sa, nullptr);
}

// When the X connection breaks, the toolkit ends the process with exit(): the settings and alarms
// are still written then, from this handler, without touching any window.
TMain *g_window = nullptr;
ClockState *g_state = nullptr;

void saveAtExit()
{
    if (!g_window || !g_state || g_window->saved())
        return;
    for (const std::string &error : g_state->saveFiles())
        std::fprintf(stderr, "horavox: %s\n", error.c_str());
}

} // namespace

int main(int argc, char *argv[])
{
    // -iconic starts the clock minimized; no other argument is read.
    bool iconic = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-iconic") == 0)
            iconic = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // On a Wayland desktop the clock runs through XWayland: the title-bar clock and the hot key need X11.
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);

    // The clock's repaints are a few hundred pixels; through shared memory each one costs a round trip
    // to the X server and a hand-over between threads, more than sending the pixels themselves.
    if (!std::getenv("QT_XCB_NO_MITSHM"))
        setenv("QT_XCB_NO_MITSHM", "1", 1);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hora Vox"));
    QApplication::setApplicationVersion(QStringLiteral(HORAVOX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("horavox"));
    QApplication::setWindowIcon(makeAppIcon());
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance single(SingleInstance::defaultFolder());
    TMain *window = nullptr;
    bool announceEarly = false;
    if (single.start([&] {
            if (window)
                window->announceRequest();
            else
                announceEarly = true;
        }) == SingleInstance::Role::Second)
        return 0;

    ClockState state(dataFolder());
    SystemClock clock;
    SdlSound sound;
    QtClipSource clips;
    PosixLauncher launcher;
    XcbDesktop desktop;
    TMain mainWindow(state, ClockServices{clock, sound, clips, launcher, desktop});
    window = &mainWindow;
    g_window = &mainWindow;
    g_state = &state;
    std::atexit(saveAtExit);
    watchSignals(mainWindow);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainWindow,
                     [&] { mainWindow.closeForSession(); });

    if (iconic)
        mainWindow.showMinimized();
    else
        mainWindow.show();
    if (announceEarly)
        mainWindow.announceRequest();
    if (!mainWindow.creationError().isEmpty()) {
        std::fprintf(stderr, "horavox: %s\n", mainWindow.creationError().toLocal8Bit().constData());
        auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Hora Vox"),
                                    mainWindow.creationError(), QMessageBox::Ok, &mainWindow);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    const int result = app.exec();
    g_window = nullptr;
    return result;
}
