// The program as main.cpp puts it together, on fake services and a data folder of its own: the
// application object, its register of windows and the main window, shown, on 6 May 2024 at 9:00.
#pragma once

#include "core/application/Application.h"
#include "shell/mainwindow/Newclock.h"
#include "shell/windows/ProgramWindows.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <memory>

struct ProgramRig
{
    QApplication &qt = testApplication();
    TempFolder folder;
    FakeServices fakes;
    Application app{folder.path(), fakes.services()};
    ProgramWindows windows{app, nullptr};
    std::unique_ptr<TMain> main;

    ProgramRig()
    {
        fakes.clock.set(encodeDateTime(2024, 5, 6, 9, 0));
        main = std::make_unique<TMain>(app);
        windows.setMainWindow(main.get());
        main->show();
    }
    ~ProgramRig() { closeOtherWindows(); }

    // Closes every window but the main window.
    void closeOtherWindows()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != main.get())
                w->close();
        QApplication::processEvents();
    }
};
