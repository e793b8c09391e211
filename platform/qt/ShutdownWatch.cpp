// The signals come through the event loop; the exit handler reaches the watch through one pointer.
#include "platform/qt/ShutdownWatch.h"

#include "platform/qt/SignalNotifier.h"

#include <csignal>
#include <cstdlib>

namespace {

// What the exit handler can reach: set while a watch exists.
ShutdownWatch *g_watch = nullptr;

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
    m_signals = new SignalNotifier(
        {SIGTERM, SIGHUP, SIGINT},
        [this] {
            if (m_onSignal)
                m_onSignal();
        },
        this);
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
