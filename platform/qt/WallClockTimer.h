// A single-shot timer for moments of the wall clock: its delay counts time the machine was asleep,
// and it fires at once when the system clock is set, so a resume or a clock change is seen at once.
#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;

class WallClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit WallClockTimer(QObject *parent = nullptr);
    ~WallClockTimer() override;

    // Fires once after msec milliseconds (of a clock that runs on while the machine sleeps), or
    // earlier when the system clock is set.
    void start(int msec);
    void stop();
    bool isActive() const { return m_active; }

signals:
    void timeout();

private:
    void armClockChange();
    void fire();

    // CLOCK_BOOTTIME for the delay, and a CLOCK_REALTIME timer far in the future whose only job is
    // to be cancelled when the clock is set (TFD_TIMER_CANCEL_ON_SET).
    int m_delayFd = -1;
    int m_clockSetFd = -1;
    QSocketNotifier *m_delayNotifier = nullptr;
    QSocketNotifier *m_clockSetNotifier = nullptr;
    // Where timer file descriptors are not available.
    QTimer m_fallback;
    bool m_active = false;
};
