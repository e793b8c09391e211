// The shared beat: one precise one-second timer, running while any timer window's timer runs.
#include "timers/widgets/BeatTimer.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

class Beat
{
public:
    Beat()
    {
        // Precise, so that a beat does not come early or late by the few per cent a coarse timer drifts.
        m_timer.setInterval(1000);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
    }
    void add(BeatTimer *timer)
    {
        m_running.push_back(timer);
        if (!m_timer.isActive())
            m_timer.start();
    }
    void remove(BeatTimer *timer)
    {
        std::erase(m_running, timer);
        if (m_running.empty())
            m_timer.stop();
    }

private:
    void beat()
    {
        // A window may stop its timer, or another's, or close, while it is being called.
        std::vector<QPointer<BeatTimer>> now(m_running.begin(), m_running.end());
        for (const QPointer<BeatTimer> &timer : now) {
            if (timer && timer->isActive())
                emit timer->timeout();
        }
    }

    QTimer m_timer;
    std::vector<BeatTimer *> m_running;
};

Beat &sharedBeat()
{
    // Made on the toolkit's thread at the first start, and kept for the rest of the program.
    static Beat *beat = new Beat;
    return *beat;
}

} // namespace

BeatTimer::BeatTimer(QObject *parent) : QObject(parent) {}

BeatTimer::~BeatTimer()
{
    stop();
}

void BeatTimer::start()
{
    if (m_active)
        return;
    m_active = true;
    sharedBeat().add(this);
}

void BeatTimer::stop()
{
    if (!m_active)
        return;
    m_active = false;
    sharedBeat().remove(this);
}
