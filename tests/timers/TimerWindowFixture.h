// An application object on fakes for the timer windows' tests: a data folder, the fake clocks, a
// recording window register that collects the error boxes.
#pragma once

#include "core/application/Application.h"
#include "shell/windows/WindowContexts.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <memory>

class TimerWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        fakes.elapsed.set(123'456'789);
        app = std::make_unique<Application>(folder.path(), fakes.services());
        app->setWindows(&windows);
    }
    // Runs the deferred deletes of closed windows.
    static void processDeferredDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Moves both clocks on: the wall clock as given, the elapsed-time clock by the time that passed.
    void pass(std::int64_t msec, TDateTime wallClockAfter)
    {
        fakes.elapsed.advanceMsec(msec);
        fakes.clock.set(wallClockAfter);
    }

    TempFolder folder;
    FakeServices fakes;
    FakeWindows windows;
    std::unique_ptr<Application> app;
};
