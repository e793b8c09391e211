// The main window on the offscreen platform: creation steps, a creation error, fitting and the toggle.
#include "common/Contrast.h"
#include "controls/widgets/AnaClock.h"
#include "controls/widgets/ClockPanel.h"
#include "core/application/Application.h"
#include "shell/mainwindow/Newclock.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <QCloseEvent>
#include <QMenu>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class MainWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override { fakes.clock.set(encodeDateTime(1996, 3, 4, 9, 59, 30)); }
    void TearDown() override
    {
        m_window.reset();
        m_app.reset();
    }
    void writeFile(const std::string &name, const std::string &text) { m_folder.write(name, text); }
    std::string readFile(const std::string &name) { return m_folder.read(name); }
    TMain &open()
    {
        m_app = std::make_unique<Application>(m_folder.path(), fakes.services());
        m_app->setWindows(&windows);
        m_window = std::make_unique<TMain>(*m_app);
        return *m_window;
    }
    ClockTick &tick() { return m_app->tick(); }
    bool save() { return m_app->SaveSettings(Application::Report::StandardError); }

    TempFolder m_folder;
    FakeServices fakes;
    FakeClock &clock = fakes.clock;
    FakeSound &sound = fakes.sound;
    FakeWindows windows;
    std::unique_ptr<Application> m_app;
    std::unique_ptr<TMain> m_window;
};

} // namespace

TEST_F(MainWindowTest, OpensWithItsDesignAndTheClockText)
{
    TMain &w = open();
    EXPECT_TRUE(w.creationError().isEmpty());
    EXPECT_EQ(w.objectName(), "Main");
    EXPECT_EQ(w.windowTitle(), "Hora Vox");
    EXPECT_EQ(w.clockPanel()->text(), "9:59 AM");
    EXPECT_EQ(w.clockPanel()->toolTip(), "Hide Speedbar");
    for (int i = 1; i <= 7; ++i)
        EXPECT_NE(w.findChild<QWidget *>(QStringLiteral("SpeedButton%1").arg(i)), nullptr) << i;
    // The missing alarm file is created empty.
    EXPECT_EQ(readFile("Alarm.REc"), "");
    EXPECT_TRUE(tick().AlarmInitPending);
}

TEST_F(MainWindowTest, CreationErrorStopsTheStepsAndLosesNoStoredData)
{
    writeFile("Horavox.ini", "[Font]\nColor=dark blue\nFont Name=Arial\n[Display]\nSpeedBar=False\n");
    std::string alarms(13050, '\0');
    alarms[221] = 4; // slot 1 holds a daily alarm
    writeFile("Alarm.REc", alarms);
    TMain &w = open();
    EXPECT_EQ(w.creationError(), "'dark blue' is not a valid integer value");
    // The steps after the error were not carried out: the alarm file was not read.
    EXPECT_FALSE(tick().AlarmInitPending);
    EXPECT_TRUE(w.speedBarShown());
    // Closed through the ordinary close, as the user closes it.
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.close());
    const std::string ini = readFile("Horavox.ini");
    // The stored place was never restored, so the design place is not written over it.
    EXPECT_EQ(ini.find("[Main]"), std::string::npos);
    EXPECT_NE(ini.find("Color=dark blue"), std::string::npos);
    EXPECT_NE(ini.find("Font Name=Arial"), std::string::npos);
    EXPECT_NE(ini.find("SpeedBar=False"), std::string::npos);
    EXPECT_EQ(readFile("Alarm.REc"), alarms);
}

TEST_F(MainWindowTest, FontFitsTheRoomAndEndsInANarrowWindow)
{
    TMain &w = open();
    w.show();
    w.resize(400, 150);
    QApplication::processEvents();
    ClockPanel *panel = w.clockPanel();
    EXPECT_LE(panel->textWidth(panel->text(), panel->fontHeight()), w.MaxTextWidth);
    EXPECT_LE(panel->fontHeight(), w.MaxFontHeight);
    // 9:59 becomes 10:00: the wider text may shrink the font at the minute check, and never grows it.
    const int before = panel->fontHeight();
    clock.set(encodeDateTime(1996, 3, 4, 10, 0, 0, 5));
    tick().Timer1Timer();
    sound.finishSequences();
    EXPECT_EQ(panel->text(), "10:00 AM");
    EXPECT_LE(panel->fontHeight(), before);
    EXPECT_LE(panel->textWidth(panel->text(), panel->fontHeight()), w.MaxTextWidth);
    // At the smallest window the font still ends, fitting or at the smallest height.
    w.toggleSpeedBar();
    w.resize(1, 1);
    QApplication::processEvents();
    EXPECT_TRUE(panel->fontHeight() == 1 ||
                panel->textWidth(panel->text(), panel->fontHeight()) <= w.MaxTextWidth);
}

// The window's place across the toggle is for a real window manager to show: the system tests check it.
TEST_F(MainWindowTest, SpeedBarToggleIsSavedAndTurnsTheHint)
{
    TMain &w = open();
    const QRect client = w.geometry();
    w.toggleSpeedBar();
    EXPECT_FALSE(w.speedBarShown());
    EXPECT_FALSE(w.speedBar()->isVisibleTo(&w));
    EXPECT_EQ(w.clockPanel()->toolTip(), "Show Speedbar");
    EXPECT_EQ(w.clockPanel()->geometry(), QRect(QPoint(0, 0), client.size()));
    ASSERT_TRUE(save());
    EXPECT_NE(readFile("Horavox.ini").find("SpeedBar=False"), std::string::npos);
    w.toggleSpeedBar();
    EXPECT_TRUE(w.speedBarShown());
    EXPECT_EQ(w.clockPanel()->toolTip(), "Hide Speedbar");
}

TEST_F(MainWindowTest, CloseWaitsForTheTickThatSpeaks)
{
    TMain &w = open();
    w.show();
    clock.set(encodeDateTime(1996, 3, 4, 10, 0, 0, 5));
    tick().Timer1Timer();
    ASSERT_TRUE(tick().busy());
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(m_app->closing().saved());
    sound.finishSequences();
    // The close waits for the event loop, then goes through the ordinary close.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app->closing().saved(); }, 2000));
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(readFile("Alarm.REc").size(), 13050u);
}

TEST_F(MainWindowTest, AnalogDisplayTakesTheSettingsColours)
{
    writeFile("Horavox.ini", "[Display]\nDigital=False\nColor=255\nFaceColor=65280\n[Font]\nColor=16711680\n"
                             "[Options]\nShow Sec=False\n");
    TMain &w = open();
    TAnalogClock *analog = w.analogClock();
    EXPECT_TRUE(analog->isVisibleTo(&w));
    EXPECT_EQ(analog->handsColor(), 16711680);
    EXPECT_EQ(analog->tickColor(), 16711680);
    EXPECT_EQ(analog->backColor(), 255);
    EXPECT_EQ(analog->faceColor(), 65280);
    EXPECT_TRUE(analog->showSeconds());
    EXPECT_EQ(analog->geometry(), w.clockPanel()->rect());
}

// In either display the clock is one Tab stop, and while it has the focus it shows a mark at its edges
// that stands out from the panel's or the face's colour, light or dark.
TEST_F(MainWindowTest, TheClockIsOneTabStopAndShowsAFocusMark)
{
    struct Case
    {
        const char *settings;
        bool analog;
    };
    const Case cases[] = {
        {"[Display]\nDigital=True\nColor=16777215\n", false}, // white panel
        {"[Display]\nDigital=True\nColor=0\n[Font]\nColor=16777215\n", false},
        {"[Display]\nDigital=True\nColor=8421504\n", false},  // mid grey
        {"[Display]\nDigital=False\nColor=16777215\n", true},
        {"[Display]\nDigital=False\nColor=0\nFaceColor=0\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        writeFile("Horavox.ini", c.settings);
        TMain &w = open();
        w.resize(260, 140);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QWidget *shown = c.analog ? static_cast<QWidget *>(w.analogClock()) : w.clockPanel();

        // Once round the window by Tab: the clock is reached once, as the display shown.
        auto *first = w.findChild<QWidget *>(QStringLiteral("SpeedButton1"));
        first->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
        int clockStops = 0;
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *at = QApplication::focusWidget();
            if (at == w.clockPanel() || at == w.analogClock()) {
                EXPECT_EQ(at, shown);
                ++clockStops;
            }
        }
        EXPECT_EQ(clockStops, 1);

        shown->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown->hasFocus(); }));
        const QImage focused = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
        first->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->hasFocus(); }));
        const QImage plain = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(focused.size(), plain.size());

        // The mark changes only the edges, leaves the time alone, and reads on what it covers.
        const QRect middle = QRect(QPoint(0, 0), plain.size()).adjusted(12, 12, -12, -12);
        int changed = 0;
        double best = 1;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb before = plain.pixel(x, y), after = focused.pixel(x, y);
                if (before == after)
                    continue;
                ++changed;
                EXPECT_FALSE(middle.contains(x, y)) << x << "," << y;
                const auto value = [](QRgb p) { return TColor(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16)); };
                best = std::max(best, contrastRatio(value(before), value(after)));
            }
        }
        EXPECT_GT(changed, plain.width()); // a frame, not a dot
        EXPECT_GE(best, kTextContrast);
        m_window.reset();
        m_app.reset();
    }
}

TEST_F(MainWindowTest, NeverSmallerThanItsButtonsAndAClockThatCanBeSeen)
{
    TMain &w = open();
    w.show();
    for (const bool speedBar : {true, false}) {
        SCOPED_TRACE(speedBar);
        if (w.speedBarShown() != speedBar)
            w.toggleSpeedBar();
        w.resize(1, 1);
        QApplication::processEvents();
        if (speedBar) {
            QWidget *exit = w.findChild<QWidget *>(QStringLiteral("SpeedButton7"));
            ASSERT_NE(exit, nullptr);
            EXPECT_LE(exit->geometry().right(), w.speedBar()->width() - 1);
            EXPECT_GE(w.clockPanel()->height(), 20);
        } else {
            EXPECT_GE(w.width(), 60);
            EXPECT_GE(w.height(), 20);
        }
        EXPECT_GE(w.clockPanel()->fontHeight(), 1);
    }
}

TEST_F(MainWindowTest, TheSessionsCommitRequestSavesAndTheClockRunsOn)
{
    TMain &w = open();
    w.show();
    QApplication::processEvents();
    m_app->setSetting(&TClockSettings::HowOften, std::int16_t{5}, SettingsKey::HowOften);
    m_app->closing().commitForSession();
    EXPECT_NE(readFile("Horavox.ini").find("HowOften=5"), std::string::npos);
    EXPECT_EQ(readFile("Alarm.REc").size(), 13050u);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(m_app->closing().saved());
    EXPECT_TRUE(windows.errors.empty());
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenDoesNotHoldTheCloseButAnAlarmFileDoes)
{
    TMain &w = open();
    w.show();
    QApplication::processEvents();
    // The settings file becomes a folder while the clock runs: said, and the close goes on.
    std::remove(m_folder.file("Horavox.ini").c_str());
    std::filesystem::create_directory(m_folder.file("Horavox.ini"));
    w.close();
    ASSERT_EQ(windows.errors.size(), 1u);
    EXPECT_NE(windows.errors[0].find("Is a directory"), std::string::npos);
    // The window waits until the box is answered, so the box is read before the clock goes.
    EXPECT_TRUE(w.isVisible());
    windows.answerErrors();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, AnAlarmFileThatCouldNotBeReadAtStartUpIsSaidButDoesNotHoldTheClose)
{
    std::filesystem::create_directory(m_folder.file("Alarm.REc"));
    TMain &w = open();
    w.show();
    QApplication::processEvents();
    windows.answerErrors();
    w.close();
    ASSERT_EQ(windows.errors.size(), 1u);
    EXPECT_NE(windows.errors[0].find("Alarm.REc was not written"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.file("Alarm.REc")));
    // A signal while that box is up still ends the program.
    m_app->closing().sessionEnds();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, AnAlarmFileThatCannotBeWrittenKeepsTheWindowOpen)
{
    TMain &w = open();
    w.show();
    QApplication::processEvents();
    std::remove(m_folder.file("Alarm.REc").c_str());
    std::filesystem::create_directory(m_folder.file("Alarm.REc"));
    EXPECT_FALSE(w.close());
    ASSERT_EQ(windows.errors.size(), 1u);
    EXPECT_NE(windows.errors[0].find("Alarm.REc could not be written"), std::string::npos);
    // A signal still ends the program after one try.
    m_app->closing().sessionEnds();
    EXPECT_TRUE(m_app->closing().saved());
    EXPECT_TRUE(w.close());
}

TEST_F(MainWindowTest, EverythingCanBeReachedFromTheKeyboardAndIsNamed)
{
    TMain &w = open();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const char *names[] = {"Preferences", "Alarms", "CD Player", "Timers", "About Hora Vox", "Help", "Exit"};
    for (int i = 0; i < 7; ++i) {
        auto *button = w.findChild<QWidget *>(QStringLiteral("SpeedButton%1").arg(i + 1));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->accessibleName(), names[i]);
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    }
    // The clock panel is read as the time it shows.
    EXPECT_EQ(w.clockPanel()->accessibleName(), "9:59 AM");
    EXPECT_EQ(w.analogClock()->accessibleName(), "9:59 AM");

    // Return on the Alarms button opens the alarm editor.
    auto *alarms = w.findChild<QWidget *>(QStringLiteral("SpeedButton2"));
    alarms->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alarms->hasFocus(); }));
    QTest::keyClick(alarms, Qt::Key_Return);
    EXPECT_EQ(windows.opened, std::vector<std::string>{"alarm editor"});

    // Space on the clock hides the speed bar and shows it again.
    w.clockPanel()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.clockPanel()->hasFocus(); }));
    QTest::keyClick(w.clockPanel(), Qt::Key_Space);
    EXPECT_FALSE(w.speedBarShown());
    QTest::keyClick(w.clockPanel(), Qt::Key_Space);
    EXPECT_TRUE(w.speedBarShown());
    // A key held down toggles once, not at each repeat.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(w.clockPanel(), &repeat);
    }
    EXPECT_TRUE(w.speedBarShown());

    // Shift+F10 opens the context menu.
    QTest::keyClick(w.clockPanel(), Qt::Key_F10, Qt::ShiftModifier);
    auto *menu = w.findChild<QMenu *>(QStringLiteral("PopupMenu2"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    menu->close();

    // The name follows the time.
    clock.set(encodeDateTime(1996, 3, 4, 10, 0, 0, 5));
    tick().Timer1Timer();
    sound.finishSequences();
    EXPECT_EQ(w.clockPanel()->accessibleName(), "10:00 AM");
}
