// The register of windows: open-or-raise gives one window, message alarms one each, errors in a box.
#include "app/windows/ProgramWindows.h"
#include "app/application/Application.h"
#include "app/mainwindow/AboutBox.h"
#include "app/mainwindow/Newclock.h"
#include "app/msgalarm/Mymsgbox.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <typename T> int openWindows()
{
    int n = 0;
    // The list of top-level widgets also holds hidden windows, so only visible ones of the wanted
    // type are counted.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<T *>(w) && w->isVisible())
            ++n;
    return n;
}

} // namespace

TEST(ProgramWindows, OpenOrRaiseGivesOneWindowAndMessageAlarmsOneEach)
{
    testApplication();
    TempFolder folder;
    FakeServices fakes;
    fakes.clock.set(encodeDateTime(2024, 5, 6, 9, 0));
    Application app(folder.path(), fakes.services());
    ProgramWindows windows(app, nullptr);
    TMain main(app);
    windows.setMainWindow(&main);
    main.show();

    app.openAbout();
    app.openAbout();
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
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &main)
            w->close();
    QApplication::processEvents();
}
