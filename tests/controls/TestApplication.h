// One QApplication for all widget tests of this executable, made on first use.
#pragma once

#include <QApplication>

inline QApplication &testApplication()
{
    static int argc = 1;
    static char name[] = "tests_controls_widgets";
    static char *argv[] = {name, nullptr};
    // Run straight from the shell, the tests still paint off-screen rather than on a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own statics go away before ours would.
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}
