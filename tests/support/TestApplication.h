// The one Qt application of a widget test executable, made on first use, on the offscreen platform.
#pragma once

#include "tests/support/TestCoreApplication.h"

#include <QApplication>

inline QApplication &testApplication()
{
    // Run straight from the shell, the tests still paint off-screen rather than on a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    // Never destroyed: Qt's own statics go away before ours would.
    static QApplication *app = new QApplication(argc, testArguments(argc));
    return *app;
}
