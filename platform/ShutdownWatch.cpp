// A signal handler may only write a byte: it wakes the event loop through a socket pair.
#include "platform/ShutdownWatch.h"

#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What the signal handler and the exit handler can reach: plain data, set while a watch exists.
int g_signalPipe[2] = {-1, -1};
ShutdownWatch *g_watch = nullptr;

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

} // namespace

ShutdownWatch::ShutdownWatch(std::function<void()> onSignalFn, std::function<void()> atExit, QObject *parent)
    : QObject(parent), m_onSignal(std::move(onSignalFn)), m_atExit(std::move(atExit))
{
    g_watch = this;
    static bool registered = false;
    if (!registered) {
        std::atexit(&ShutdownWatch::runAtExit);
        registered = true;
    }
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
        if (m_onSignal)
            m_onSignal();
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

ShutdownWatch::~ShutdownWatch()
{
    if (g_watch == this)
        g_watch = nullptr;
}

void ShutdownWatch::runAtExit()
{
    if (g_watch && g_watch->m_atExit) {
        auto atExit = std::move(g_watch->m_atExit);
        g_watch = nullptr;
        atExit();
    }
}
