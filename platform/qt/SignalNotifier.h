// Unix signals delivered to the event loop: the handler only writes a byte, the callback runs later.
#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>
#include <vector>

class QSocketNotifier;

class SignalNotifier : public QObject
{
public:
    // One notifier per signal number in a process; onSignal runs on the event loop after any of the
    // signals arrived (several arrivals may run it once).
    SignalNotifier(std::initializer_list<int> signalNumbers, std::function<void()> onSignal,
                   QObject *parent = nullptr);
    ~SignalNotifier() override;

private:
    int m_pipe[2] = {-1, -1};
    std::vector<int> m_signals;
    std::function<void()> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
};
