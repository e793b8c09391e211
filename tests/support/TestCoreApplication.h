// The one Qt core application of a test executable that only needs an event loop, made on first use.
#pragma once

#include <QCoreApplication>

inline char **testArguments(int &argc)
{
    static char name[] = "horavox-tests";
    static char *argv[] = {name, nullptr};
    argc = 1;
    return argv;
}

inline QCoreApplication &testCoreApplication()
{
    if (QCoreApplication::instance())
        return *QCoreApplication::instance();
    static int argc = 1;
    static QCoreApplication *app = new QCoreApplication(argc, testArguments(argc));
    return *app;
}
