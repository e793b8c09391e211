// Two timer file descriptors on the event loop: one for the delay, one that reports clock changes.
#include "platform/qt/WallClockTimer.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// 1 January 2200: never reached; the timer exists to be cancelled by a clock change.
constexpr time_t kFarFuture = 7258118400;

} // namespace

WallClockTimer::WallClockTimer(QObject *parent) : QObject(parent)
{
    m_fallback.setSingleShot(true);
    m_fallback.setTimerType(Qt::PreciseTimer);
    connect(&m_fallback, &QTimer::timeout, this, &WallClockTimer::fire);

    m_delayFd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_delayFd < 0)
        return;
    m_delayNotifier = new QSocketNotifier(m_delayFd, QSocketNotifier::Read, this);
    connect(m_delayNotifier, &QSocketNotifier::activated, this, [this] {
        std::uint64_t expirations;
        [[maybe_unused]] const ssize_t n = ::read(m_delayFd, &expirations, sizeof expirations);
        fire();
    });
    m_clockSetFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_clockSetFd >= 0) {
        m_clockSetNotifier = new QSocketNotifier(m_clockSetFd, QSocketNotifier::Read, this);
        connect(m_clockSetNotifier, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations;
            const ssize_t n = ::read(m_clockSetFd, &expirations, sizeof expirations);
            if (n < 0 && errno == ECANCELED) {
                armClockChange();
                if (m_active) {
                    stop();
                    emit timeout();
                }
            }
        });
        armClockChange();
    }
}

WallClockTimer::~WallClockTimer()
{
    if (m_delayFd >= 0)
        ::close(m_delayFd);
    if (m_clockSetFd >= 0)
        ::close(m_clockSetFd);
}

void WallClockTimer::armClockChange()
{
    itimerspec spec{};
    spec.it_value.tv_sec = kFarFuture;
    ::timerfd_settime(m_clockSetFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

void WallClockTimer::start(int msec)
{
    m_active = true;
    if (m_delayFd < 0) {
        m_fallback.start(msec);
        return;
    }
    itimerspec spec{};
    msec = std::max(msec, 1);
    spec.it_value.tv_sec = msec / 1000;
    spec.it_value.tv_nsec = static_cast<long>(msec % 1000) * 1'000'000;
    ::timerfd_settime(m_delayFd, 0, &spec, nullptr);
}

void WallClockTimer::stop()
{
    m_active = false;
    m_fallback.stop();
    if (m_delayFd >= 0) {
        itimerspec spec{};
        ::timerfd_settime(m_delayFd, 0, &spec, nullptr);
    }
}

void WallClockTimer::fire()
{
    if (!m_active)
        return;
    // The delay ran out: its timer fires once and is disarmed already (one system call a tick fewer).
    m_active = false;
    emit timeout();
}
