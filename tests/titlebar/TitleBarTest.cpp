// The title-bar clock with a fake desktop: which window carries the suffix, when its title is written,
// and that every window gets its own title back.
#include "core/titlebar/TitleBar.h"
#include "common/Utf8.h"
#include "core/application/Application.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr WindowId kClock = 11, kEditor = 12, kDialog = 13, kOther = 14;

class TitleBarTest : public ::testing::Test
{
protected:
    TitleBarTest() : bar(desktop, settings)
    {
        settings.TitleBarClock = true;
        settings.TitleBarRes = true;
        settings.AllWindows = 1;
        desktop.open(kClock, "Hora Vox");
        desktop.open(kEditor, "Editor");
        desktop.open(kDialog, "Save As", kEditor);
        desktop.activate(kClock);
    }
    const std::string &title(WindowId w) { return desktop.titles[w]; }
    std::size_t writesNow() const { return desktop.writes.size(); }

    TClockSettings settings;
    FakeDesktop desktop;
    TitleBar bar;
};

TEST_F(TitleBarTest, TheOwnWindowShowsTimeAndResources)
{
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(title(kClock), "Hora Vox - 3:45 PM (72%)");
    EXPECT_EQ(bar.SavedTitle, "Hora Vox");
    EXPECT_EQ(bar.LastTitleWindow, kClock);
    EXPECT_EQ(desktop.watched, kClock);

    // The next tick in the same minute, nothing changed: nothing is written.
    const auto writes = writesNow();
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(writesNow(), writes);
    // Titles left decorated by a clock that ended without giving them back are looked for once a run.
    EXPECT_EQ(desktop.giveBacks, 1);
}

TEST_F(TitleBarTest, TheSuffixHasThreeForms)
{
    struct Case
    {
        bool clock, res;
        const char *text, *expected;
    } cases[] = {
        {true, false, "3:45 PM", "Editor - 3:45 PM"},
        {false, true, "3:45 PM", "Editor (72%)"},
        {true, true, "3:45:07 PM", "Editor - 3:45:07 PM (72%)"},
    };
    desktop.activate(kEditor);
    for (const Case &c : cases) {
        TClockSettings s;
        s.TitleBarClock = c.clock;
        s.TitleBarRes = c.res;
        s.AllWindows = 1;
        TitleBar fresh(desktop, s);
        fresh.TitleBarStep(c.text);
        EXPECT_EQ(title(kEditor), c.expected);
        fresh.restore();
        EXPECT_EQ(title(kEditor), "Editor");
    }
}

TEST_F(TitleBarTest, MovingToAnotherWindowGivesTheFirstItsTitleBack)
{
    bar.TitleBarStep("3:45 PM");
    desktop.activate(kEditor);
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(title(kClock), "Hora Vox");
    EXPECT_EQ(title(kEditor), "Editor - 3:45 PM (72%)");
    EXPECT_EQ(desktop.watched, kEditor);
}

TEST_F(TitleBarTest, LessResourcesAreWrittenAtTheNextTick)
{
    bar.TitleBarStep("3:45 PM");
    desktop.resources = 71;
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(title(kClock), "Hora Vox - 3:45 PM (71%)");
    EXPECT_EQ(bar.LastResPercent, 71);
    EXPECT_EQ(bar.SavedTitle, "Hora Vox");
    // Renamed in the same second as the resources changed: the new name is decorated and kept.
    desktop.retitle(kClock, "Hora Vox 2");
    desktop.resources = 70;
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(title(kClock), "Hora Vox 2 - 3:45 PM (70%)");
    bar.restore();
    EXPECT_EQ(title(kClock), "Hora Vox 2");
}

TEST_F(TitleBarTest, AProgramThatRetitlesItselfIsDecoratedAgain)
{
    desktop.activate(kEditor);
    bar.TitleBarStep("3:45 PM");
    desktop.retitle(kEditor, "Editor - letter.txt");
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(title(kEditor), "Editor - letter.txt - 3:45 PM (72%)");
    EXPECT_EQ(bar.SavedTitle, "Editor - letter.txt");
    // Its new title is its own: that is what it gets back.
    desktop.activate(kClock);
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(title(kEditor), "Editor - letter.txt");
}

TEST_F(TitleBarTest, AllWindowsTwoDecoratesTheOwnerOfADialog)
{
    desktop.activate(kDialog);
    settings.AllWindows = 2;
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(title(kEditor), "Editor - 3:45 PM (72%)");
    EXPECT_EQ(title(kDialog), "Save As");

    // With 1 the dialog itself carries the suffix, and the owner gets its title back.
    settings.AllWindows = 1;
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(title(kDialog), "Save As - 3:45 PM (72%)");
    EXPECT_EQ(title(kEditor), "Editor");

    // A window without an owner is decorated itself with 2 as well.
    settings.AllWindows = 2;
    desktop.activate(kClock);
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(title(kClock), "Hora Vox - 3:45 PM (72%)");
}

TEST_F(TitleBarTest, ResourcesOnlyChangeOnlyWithTheResources)
{
    settings.TitleBarClock = false;
    bar.TitleBarStep("3:45 PM");
    bar.DisplayStep();
    EXPECT_EQ(title(kClock), "Hora Vox (72%)");
    const auto writes = writesNow();
    // A new minute: the same text, nothing written.
    bar.TitleBarStep("3:46 PM");
    bar.DisplayStep();
    EXPECT_EQ(writesNow(), writes);
    desktop.resources = 70;
    bar.TitleBarStep("3:46 PM");
    EXPECT_EQ(title(kClock), "Hora Vox (70%)");
}

TEST_F(TitleBarTest, TheDisplayStepMovesTheTimeOn)
{
    bar.TitleBarStep("3:45 PM");
    bar.TitleBarStep("3:46 PM"); // same window, same resources: the title-bar step writes nothing
    EXPECT_EQ(title(kClock), "Hora Vox - 3:45 PM (72%)");
    bar.DisplayStep();
    EXPECT_EQ(title(kClock), "Hora Vox - 3:46 PM (72%)");
    EXPECT_EQ(bar.DecoratedTitle, "Hora Vox - 3:46 PM (72%)");
}

TEST_F(TitleBarTest, ALongTitleIsShortenedSoTheSuffixShowsWhole)
{
    // 120 characters, some of them two bytes long.
    std::string longTitle;
    for (int i = 0; i < 12; ++i)
        longTitle += "Caf\u00e9 Menu ";
    ASSERT_EQ(utf8Length(longTitle), 120u);
    desktop.open(kOther, longTitle);
    desktop.activate(kOther);
    bar.TitleBarStep("12:45:07 PM");

    const std::string suffix = " - 12:45:07 PM (72%)";
    const std::string &shown = title(kOther);
    EXPECT_EQ(utf8Length(shown), TitleBar::kTitleChars);
    ASSERT_GT(shown.size(), suffix.size());
    EXPECT_EQ(shown.substr(shown.size() - suffix.size()), suffix);
    EXPECT_EQ(shown.substr(0, shown.size() - suffix.size()),
              std::string(utf8CutChars(longTitle, TitleBar::kTitleChars - utf8Length(suffix) - 1)) +
                  "\u2026");
    EXPECT_EQ(bar.SavedTitle, longTitle);

    // The shortened title is what was written: the next tick leaves it alone; the window gets its
    // whole title back.
    const auto writes = writesNow();
    bar.TitleBarStep("12:45:07 PM");
    EXPECT_EQ(writesNow(), writes);
    desktop.activate(kClock);
    bar.TitleBarStep("12:45:07 PM");
    EXPECT_EQ(title(kOther), longTitle);

    // Exactly 99 characters fit as they are.
    const std::string fits(TitleBar::kTitleChars - suffix.size(), 'x');
    EXPECT_EQ(TitleBar::decorate(fits, suffix), fits + suffix);
}

TEST_F(TitleBarTest, NoActiveWindowOrAGoneWindowWritesNothing)
{
    bar.TitleBarStep("3:45 PM");
    desktop.activate(0);
    bar.TitleBarStep("3:45 PM");
    bar.DisplayStep();
    EXPECT_EQ(title(kClock), "Hora Vox");
    for (const auto &[window, text] : desktop.writes)
        EXPECT_NE(window, 0u) << text;

    // The decorated window goes away while decorated: giving it back does nothing, the next is decorated.
    desktop.activate(kEditor);
    bar.TitleBarStep("3:45 PM");
    desktop.destroy(kEditor);
    desktop.activate(kClock);
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(title(kClock), "Hora Vox - 3:45 PM (72%)");
    EXPECT_FALSE(desktop.titles.contains(kEditor));
}

TEST_F(TitleBarTest, RestoreGivesTheTitleBackAndStartsAgainEmpty)
{
    desktop.activate(kEditor);
    bar.TitleBarStep("3:45 PM");
    bar.restore();
    EXPECT_EQ(title(kEditor), "Editor");
    EXPECT_EQ(bar.LastTitleWindow, 0u);
    EXPECT_TRUE(bar.SavedTitle.empty());
    EXPECT_TRUE(bar.DecoratedTitle.empty());
    EXPECT_EQ(desktop.watched, 0u);
    // Switched on again, the same window is decorated anew.
    bar.TitleBarStep("3:45 PM");
    EXPECT_EQ(title(kEditor), "Editor - 3:45 PM (72%)");
}

// The application object: the tick's steps 2 and 3, the desktop's events, the options, the end.
class ApplicationTitleBarTest : public ::testing::Test
{
protected:
    ApplicationTitleBarTest()
    {
        fakes.desktop.open(kEditor, "Editor");
        fakes.desktop.open(kOther, "Terminal");
        fakes.desktop.activate(kEditor);
        at(15, 45, 10);
        app = std::make_unique<Application>(folder.path(), fakes.services());
        TClockSettings &s = app->settings();
        s.TitleBarClock = s.TitleBarRes = true;
        s.AllWindows = 1;
    }
    void at(int h, int m, int s) { fakes.clock.set(encodeDate(2024, 5, 6) + encodeTime(h, m, s, 4)); }
    const std::string &title(WindowId w) { return fakes.desktop.titles[w]; }

    TempFolder folder;
    FakeServices fakes;
    std::unique_ptr<Application> app;
};

TEST_F(ApplicationTitleBarTest, TheTickDecoratesAndTheMinuteMovesTheTime)
{
    app->tick().Timer1Timer();
    EXPECT_EQ(title(kEditor), "Editor - 3:45 PM (72%)");
    at(15, 46, 0);
    app->tick().Timer1Timer();
    EXPECT_EQ(title(kEditor), "Editor - 3:46 PM (72%)");
}

TEST_F(ApplicationTitleBarTest, ADesktopEventRunsTheStepAtOnce)
{
    app->settings().TitleBarRes = false;
    app->tick().Timer1Timer();
    EXPECT_FALSE(app->needsEverySecond()); // the clock alone wakes at the minute
    fakes.desktop.activate(kOther);
    at(15, 45, 31);
    fakes.desktop.notify();
    EXPECT_EQ(title(kEditor), "Editor");
    EXPECT_EQ(title(kOther), "Terminal - 3:45 PM");
    fakes.desktop.retitle(kOther, "Terminal - vim");
    fakes.desktop.notify();
    EXPECT_EQ(title(kOther), "Terminal - vim - 3:45 PM");
}

TEST_F(ApplicationTitleBarTest, WakingEverySecondOnlyForSecondsShownInText)
{
    // The analog face moves its second hand itself, and the desktop tells of other free resources:
    // neither needs a tick every second.
    struct Case
    {
        bool sec, digital, clock, res, everySecond;
    } cases[] = {{false, true, false, false, false}, {false, true, true, false, false},
                 {false, true, false, true, false},  {false, false, true, true, false},
                 {true, true, true, false, true},    {true, true, false, false, true},
                 {true, false, false, false, false}, {true, false, true, false, true},
                 {true, false, false, true, false}};
    for (const Case &c : cases) {
        TClockSettings &s = app->settings();
        s.ShowSec = c.sec;
        s.Digital = c.digital;
        s.TitleBarClock = c.clock;
        s.TitleBarRes = c.res;
        EXPECT_EQ(app->needsEverySecond(), c.everySecond) << c.sec << c.digital << c.clock << c.res;
    }
}

TEST_F(ApplicationTitleBarTest, TheDesktopIsAskedToTellOnlyWhatIsShown)
{
    // Resources shown: another active window and other free resources are told, and a notice of
    // other resources writes the title at once, within the minute.
    app->tick().Timer1Timer();
    EXPECT_EQ(fakes.desktop.following, (Desktop::Following{.activeWindow = true, .freeResources = true}));
    fakes.desktop.resources = 71;
    fakes.desktop.notify();
    EXPECT_EQ(title(kEditor), "Editor - 3:45 PM (71%)");

    // No window to show them in: the free resources are not followed until one is active.
    fakes.desktop.activate(0);
    fakes.desktop.notify();
    EXPECT_EQ(fakes.desktop.following, (Desktop::Following{.activeWindow = true, .freeResources = false}));
    fakes.desktop.activate(kOther);
    fakes.desktop.notify();
    EXPECT_EQ(title(kOther), "Terminal - 3:45 PM (71%)");
    EXPECT_TRUE(fakes.desktop.following.freeResources);

    app->setSetting(&TClockSettings::TitleBarRes, false, SettingsKey::TitleBarRes);
    EXPECT_EQ(fakes.desktop.following, (Desktop::Following{.activeWindow = true, .freeResources = false}));
    // Both off: nothing is followed, so the desktop's changes cost the clock nothing.
    app->setSetting(&TClockSettings::TitleBarClock, false, SettingsKey::TitleBarClock);
    EXPECT_EQ(fakes.desktop.following, Desktop::Following{});
}

TEST_F(ApplicationTitleBarTest, SwitchingBothOptionsOffGivesTheTitleBack)
{
    app->tick().Timer1Timer();
    app->setSetting(&TClockSettings::TitleBarClock, false, SettingsKey::TitleBarClock);
    EXPECT_EQ(title(kEditor), "Editor - 3:45 PM (72%)"); // resources still on
    app->setSetting(&TClockSettings::TitleBarRes, false, SettingsKey::TitleBarRes);
    EXPECT_EQ(title(kEditor), "Editor");
    // Off, the desktop's events and the ticks write nothing.
    const auto writes = fakes.desktop.writes.size();
    fakes.desktop.activate(kOther);
    fakes.desktop.notify();
    app->tick().Timer1Timer();
    EXPECT_EQ(fakes.desktop.writes.size(), writes);

    // The options dialog's OK with both off does the same.
    // Switched on again, the active window is decorated at once, not at the next whole minute.
    TClockSettings on = app->settings();
    on.TitleBarClock = true;
    app->applyOptions(on, app->hotKey());
    EXPECT_EQ(title(kOther), "Terminal - 3:45 PM");
    TClockSettings off = on;
    off.TitleBarClock = false;
    app->applyOptions(off, app->hotKey());
    EXPECT_EQ(title(kOther), "Terminal");
}

TEST_F(ApplicationTitleBarTest, TheEndOfTheClockGivesTheTitleBack)
{
    app->tick().Timer1Timer();
    app->closing().accepted();
    EXPECT_EQ(title(kEditor), "Editor");

    app->tick().Timer1Timer();
    EXPECT_EQ(title(kEditor), "Editor - 3:45 PM (72%)");
    app.reset(); // a signal or the session's end: the program returns from its event loop
    EXPECT_EQ(title(kEditor), "Editor");
    EXPECT_FALSE(fakes.desktop.listener);
}

} // namespace
