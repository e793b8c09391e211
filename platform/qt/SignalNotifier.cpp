// A socket pair per notifier; the handler finds it by the signal's number.
#include "platform/qt/SignalNotifier.h"

#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end for each signal number, read by the handler (which may do no more than write).
std::atomic<int> g_writeEnd[NSIG];

void onSignal(int sig)
{
    const int saved = errno;
    const int fd = g_writeEnd[sig].load();
    if (fd >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &c, 1);
    }
    errno = saved;
}

} // namespace

SignalNotifier::SignalNotifier(std::initializer_list<int> signalNumbers, std::function<void()> onSignalFn,
                               QObject *parent)
    : QObject(parent), m_signals(signalNumbers), m_onSignal(std::move(onSignalFn))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buf[64];
        while (::read(m_pipe[0], buf, sizeof buf) > 0) {
        }
        if (m_onSignal)
            m_onSignal();
    });
    for (const int sig : signalNumbers) {
        g_writeEnd[sig].store(m_pipe[1]);
        struct sigaction sa
        {
        };
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART | (sig == SIGCHLD ? SA_NOCLDSTOP : 0);
        sigaction(sig, &sa, nullptr);
    }
}

SignalNotifier::~SignalNotifier()
{
    for (const int sig : m_signals) {
        if (g_writeEnd[sig].load() == m_pipe[1])
            g_writeEnd[sig].store(-1);
    }
    if (m_pipe[0] >= 0) {
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
}
