// The main window on the offscreen platform: creation steps, a creation error, fitting and the toggle.
#include "app/mainwindow/ClockPanel.h"
#include "app/application/ClockState.h"
#include "app/mainwindow/Newclock.h"
#include "controls/AnaClock.h"
#include "platform/FakeClock.h"
#include "platform/FakeDesktop.h"
#include "platform/FakeLauncher.h"
#include "platform/FakeSound.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

struct NoClips : ClipSource
{
    std::shared_ptr<const std::vector<std::uint8_t>> clip(std::string_view) override
    {
        return std::make_shared<const std::vector<std::uint8_t>>(4, 0);
    }
};

class MainWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "tests";
        static char *argv[] = {name};
        if (!qApp)
            new QApplication(argc, argv);
    }
    void SetUp() override { clock.set(encodeDateTime(1996, 3, 4, 9, 59, 30)); }
    void TearDown() override
    {
        m_window.reset();
        m_state.reset();
    }
    void writeFile(const std::string &name, const std::string &text) { m_folder.write(name, text); }
    std::string readFile(const std::string &name) { return m_folder.read(name); }
    TMain &open()
    {
        m_state = std::make_unique<ClockState>(m_dir);
        m_window = std::make_unique<TMain>(*m_state, ClockServices{clock, sound, clips, launcher, desktop});
        return *m_window;
    }

    TempFolder m_folder;
    const std::string m_dir = m_folder.path();
    FakeClock clock;
    FakeSound sound;
    NoClips clips;
    FakeLauncher launcher;
    FakeDesktop desktop;
    std::unique_ptr<ClockState> m_state;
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
    EXPECT_TRUE(w.tick().AlarmInitPending);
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
    EXPECT_FALSE(w.tick().AlarmInitPending);
    EXPECT_TRUE(w.speedBarShown());
    ASSERT_TRUE(w.SaveSettings());
    const std::string ini = readFile("Horavox.ini");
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
    w.tick().Timer1Timer();
    sound.finishSequences();
    EXPECT_EQ(panel->text(), "10:00 AM");
    EXPECT_LE(panel->fontHeight(), before);
    EXPECT_LE(panel->textWidth(panel->text(), panel->fontHeight()), w.MaxTextWidth);
    w.resize(3, 40);
    QApplication::processEvents();
    EXPECT_EQ(panel->fontHeight(), 1);
}

TEST_F(MainWindowTest, SpeedBarToggleKeepsTheClientAreaAndIsSaved)
{
    TMain &w = open();
    const QRect client = w.geometry();
    w.toggleSpeedBar();
    EXPECT_FALSE(w.speedBarShown());
    EXPECT_FALSE(w.speedBar()->isVisibleTo(&w));
    EXPECT_EQ(w.clockPanel()->toolTip(), "Show Speedbar");
    EXPECT_EQ(w.clockPanel()->geometry(), QRect(QPoint(0, 0), client.size()));
    EXPECT_EQ(w.geometry(), client);
    ASSERT_TRUE(w.SaveSettings());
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
    w.tick().Timer1Timer();
    ASSERT_TRUE(w.tick().busy());
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.saved());
    sound.finishSequences();
    EXPECT_TRUE(w.saved());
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
