// The close sequence on fakes: what each way of ending saves, when the program ends, what keeps the
// clock open, and that a DOS line's program runs only after a close that went through.
#include "core/application/CloseSequence.h"
#include "core/application/ClosingWindow.h"
#include "tests/support/FakeProgramRestart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class FakeCloseHost : public CloseSequence::Host
{
public:
    bool tickBusy() const override { return busy; }
    void beep() override { log.push_back("beep"); }
    ClockState::SaveErrors savePoint(SaveReport report) override
    {
        log.push_back(report == SaveReport::Box ? "save, errors in the box" : "save, errors on stderr");
        return errors;
    }
    bool whenErrorsRead(std::function<void()> then) override
    {
        if (!boxes)
            return false;
        waiting.push_back(std::move(then));
        return true;
    }
    void restoreTitleBar() override { log.push_back("title bar given back"); }
    void answerBoxes()
    {
        for (const auto &then : waiting)
            then();
        waiting.clear();
    }

    bool busy = false;
    bool boxes = true; // a window register that shows error boxes
    ClockState::SaveErrors errors;
    std::vector<std::function<void()>> waiting;
    std::vector<std::string> log;
};

class FakeClosingWindow : public ClosingWindow
{
public:
    void closeWindow() override { ++closeRequests; }
    bool writePlacement() override
    {
        log.push_back("placement");
        return placementReadable;
    }
    void hideWindow() override { log.push_back("hidden"); }
    void endProgram(End when) override { log.push_back(when == End::Now ? "end now" : "end after events"); }

    bool placementReadable = true;
    int closeRequests = 0;
    std::vector<std::string> log;
};

class CloseSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override { closing.attach(&window); }

    FakeCloseHost host;
    FakeClosingWindow window;
    FakeProgramRestart restart;
    CloseSequence closing{host, restart};
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(CloseSequenceTest, AClosingWindowSavesOnceAndTheProgramEndsAfterTheEventsInHand)
{
    EXPECT_TRUE(closing.windowClosing());
    EXPECT_EQ(host.log, (Log{"beep", "save, errors in the box", "title bar given back"}));
    EXPECT_EQ(window.log, (Log{"placement", "hidden", "end after events"}));
    EXPECT_TRUE(closing.saved());

    // Whatever comes after it saves nothing more and ends nothing twice.
    EXPECT_TRUE(closing.windowClosing());
    closing.sessionEnds();
    closing.endWithoutAsking();
    closing.saveAtExit();
    EXPECT_EQ(host.log.size(), 3u);
    EXPECT_EQ(window.log.size(), 3u);
}

TEST_F(CloseSequenceTest, ACloseDuringASpeakingTickIsCarriedOutWhenTheTickHasFinished)
{
    host.busy = true;
    EXPECT_FALSE(closing.windowClosing());
    EXPECT_TRUE(host.log.empty());
    host.busy = false;
    closing.tickFinished();
    EXPECT_EQ(window.closeRequests, 1);
    // A tick without a close waiting for it closes nothing.
    closing.tickFinished();
    EXPECT_EQ(window.closeRequests, 1);
}

TEST_F(CloseSequenceTest, TheClockStaysOpenAndItsDosLineDoesNotRunWhenTheCloseIsRefused)
{
    const struct
    {
        const char *why;
        bool placementReadable;
        bool alarmWriteFailed;
    } cases[] = {{"the placement could not be read", false, false},
                 {"the alarms could not be written", true, true}};
    for (const auto &c : cases) {
        FakeCloseHost refusingHost;
        FakeClosingWindow refusingWindow;
        CloseSequence refusing(refusingHost, restart);
        refusing.attach(&refusingWindow);
        refusingWindow.placementReadable = c.placementReadable;
        refusingHost.errors.alarms = "no room";
        refusingHost.errors.alarmWriteFailed = c.alarmWriteFailed;

        refusing.closeForProgram("/bin/backup", "--full");
        EXPECT_FALSE(refusing.windowClosing()) << c.why;
        EXPECT_FALSE(refusing.saved()) << c.why;
        EXPECT_EQ(std::count(refusingWindow.log.begin(), refusingWindow.log.end(), "hidden"), 0) << c.why;
        // The next close that goes through runs no program the refused one was to run.
        refusingWindow.placementReadable = true;
        refusingHost.errors = {};
        EXPECT_TRUE(refusing.windowClosing()) << c.why;
        EXPECT_TRUE(restart.runs.empty()) << c.why;
    }
}

TEST_F(CloseSequenceTest, WhatCouldNotBeSavedIsReadBeforeTheProgramEnds)
{
    host.errors.settings = "The settings file could not be written";
    EXPECT_FALSE(closing.windowClosing());
    EXPECT_TRUE(closing.saved());
    EXPECT_EQ(window.log, (Log{"placement"}));
    host.answerBoxes();
    EXPECT_EQ(window.log, (Log{"placement", "hidden", "end after events"}));

    // Without a register to show the boxes, nothing waits.
    FakeCloseHost noBoxes;
    noBoxes.boxes = false;
    noBoxes.errors.settings = "The settings file could not be written";
    FakeClosingWindow other;
    CloseSequence direct(noBoxes, restart);
    direct.attach(&other);
    EXPECT_TRUE(direct.windowClosing());
    EXPECT_EQ(other.log, (Log{"placement", "hidden", "end after events"}));
}

TEST_F(CloseSequenceTest, AWindowGoneOrASessionEndingDoesNotWaitForTheBoxes)
{
    host.errors.settings = "The settings file could not be written";
    EXPECT_FALSE(closing.windowClosing());
    // The session ends while the boxes are up: the close is finished now, once.
    closing.sessionEnds();
    EXPECT_EQ(window.log, (Log{"placement", "hidden", "end after events"}));
    host.answerBoxes();
    EXPECT_EQ(window.log.size(), 3u);

    // The window went with its boxes: what waited for them does nothing.
    FakeCloseHost otherHost;
    otherHost.errors.settings = "The settings file could not be written";
    FakeClosingWindow gone;
    CloseSequence orphaned(otherHost, restart);
    orphaned.attach(&gone);
    EXPECT_FALSE(orphaned.windowClosing());
    orphaned.attach(nullptr);
    otherHost.answerBoxes();
    EXPECT_EQ(gone.log, (Log{"placement"}));
}

TEST_F(CloseSequenceTest, ADosLineClosesTheClockAndItsProgramRunsOnceTheCloseWentThrough)
{
    closing.closeForProgram("/bin/backup", "--full");
    EXPECT_EQ(window.closeRequests, 1);
    EXPECT_TRUE(restart.runs.empty());
    EXPECT_TRUE(closing.windowClosing());
    ASSERT_EQ(restart.runs.size(), 1u);
    EXPECT_EQ(restart.runs[0], std::make_pair(std::string("/bin/backup"), std::string("--full")));
}

TEST_F(CloseSequenceTest, TheSessionsWaysSaveWithoutAskingAndOnlyItsEndEndsTheProgram)
{
    // The session's commit may yet be cancelled: it saves, and a later close saves again.
    closing.commitForSession();
    EXPECT_EQ(host.log, (Log{"save, errors on stderr"}));
    EXPECT_FALSE(closing.saved());
    EXPECT_EQ(window.log, (Log{"placement"}));

    closing.closeForProgram("/bin/backup", "");
    closing.sessionEnds();
    EXPECT_EQ(host.log, (Log{"save, errors on stderr", "save, errors on stderr", "title bar given back"}));
    EXPECT_EQ(window.log.back(), "end now");
    EXPECT_EQ(restart.runs.size(), 1u);

    // The program ending without a close, or exit() from inside the toolkit, saves once.
    FakeCloseHost quiet;
    CloseSequence ending(quiet, restart);
    ending.saveAtExit();
    ending.endWithoutAsking();
    ending.endWithoutAsking();
    ending.saveAtExit();
    EXPECT_EQ(quiet.log, (Log{"save, errors on stderr", "save, errors on stderr"}));
}
