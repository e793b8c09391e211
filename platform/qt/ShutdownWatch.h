// The ways a program is told to end without its window: SIGTERM, SIGHUP, SIGINT, and exit() called
// from inside the toolkit when the display goes away.
#pragma once

#include <QObject>
#include <functional>

class SignalNotifier;

class ShutdownWatch : public QObject
{
public:
    // onSignal runs on the event loop after one of the signals arrived. atExit runs if the process
    // calls exit() while the watch exists (the toolkit does when the X connection breaks): it must not
    // touch any window. One watch per process.
    ShutdownWatch(std::function<void()> onSignal, std::function<void()> atExit, QObject *parent = nullptr);
    ~ShutdownWatch() override;

private:
    static void runAtExit();

    std::function<void()> m_onSignal;
    std::function<void()> m_atExit;
    SignalNotifier *m_signals = nullptr;
};
