// The register of windows: open-or-raise gives one window, message alarms one each, errors in a box.
#include "shell/windows/ProgramWindows.h"
#include "core/application/Application.h"
#include "shell/mainwindow/AboutBox.h"
#include "shell/mainwindow/Newclock.h"
#include "shell/msgalarm/Mymsgbox.h"
#include "tests/support/ProgramRig.h"

#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <typename T> int openWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<T *>(w) && w->isVisible())
            ++n;
    return n;
}

} // namespace

TEST(ProgramWindows, OpenOrRaiseGivesOneWindowAndMessageAlarmsOneEach)
{
    ProgramRig rig;
    Application &app = rig.app;
    ProgramWindows &windows = rig.windows;

    windows.openAbout();
    windows.openAbout();
    EXPECT_EQ(openWindows<AboutBox>(), 1);

    windows.openMessageAlarm("Tea", "NONE");
    windows.openMessageAlarm("Coffee", "NONE");
    EXPECT_EQ(openWindows<TMsgAlrm>(), 2);

    app.reportError("Something went wrong");
    QMessageBox *box = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
            box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Hora Vox");
    EXPECT_EQ(box->text(), "Something went wrong");
}
