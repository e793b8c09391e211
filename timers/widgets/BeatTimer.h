// A timer window's one-second timer. Every running one is called from one shared beat, so ten open
// timers wake the program once a second, not ten times.
#pragma once

#include <QObject>

class BeatTimer : public QObject
{
    Q_OBJECT

public:
    explicit BeatTimer(QObject *parent = nullptr);
    ~BeatTimer() override;

    // Started, timeout comes at every beat of the shared one-second beat from the next one on (the
    // first within a second of the start).
    void start();
    void stop();
    bool isActive() const { return m_active; }
    int interval() const { return 1000; }

signals:
    void timeout();

private:
    bool m_active = false;
};
