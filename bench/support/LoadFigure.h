// The benchmarks' measure of a process at rest or at work: its share of one core and its wake-ups.
#pragma once

#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

struct LoadFigure
{
    double cpuPercent = 0;       // of one core
    double wakeupsPerSecond = 0; // voluntary context switches: each one a sleep that ended

    // Runs the event loop for that long and measures the whole process meanwhile.
    static LoadFigure over(int seconds)
    {
        const Sample before = sample();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const Sample after = sample();
        return {100.0 * (after.cpuSeconds - before.cpuSeconds) / seconds,
                double(after.wakeups - before.wakeups) / seconds};
    }

private:
    struct Sample
    {
        double cpuSeconds;
        long wakeups;
    };
    static Sample sample()
    {
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        return {double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                    double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6,
                ru.ru_nvcsw};
    }
};
