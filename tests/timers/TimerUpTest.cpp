// The count-up window: its controls, the run button, the money button with the rate file, closing,
// and runs across midnight, a daylight-saving change and a suspend.
#include "tests/timers/TimerWindowFixture.h"
#include "timers/widgets/Timeup.h"

#include "platform/help/HelpContext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class TimerUpTest : public TimerWindowTest
{
protected:
    TTimerUp &open()
    {
        window = new TTimerUp(timerContext(*app));
        window->show();
        return *window;
    }
    void TearDown() override { delete window.data(); }
    // One second on both clocks, and the tick.
    void tick(TTimerUp &w, std::int64_t msec = 1000)
    {
        fakes.elapsed.advanceMsec(msec);
        w.Timer1Timer();
    }
    QString shown() const { return window->Elapsed->text(); }

    QPointer<TTimerUp> window;
};

} // namespace

TEST_F(TimerUpTest, WindowAndControls)
{
    TTimerUp &w = open();
    EXPECT_EQ(w.windowTitle(), "Up");
    EXPECT_EQ(w.parentWidget(), nullptr);
    EXPECT_EQ(w.size(), QSize(186, 84));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(HelpContext::own(&w), 42);

    EXPECT_EQ(w.MoneyBox->toolTip(), "Dollar Amount Per Hour");
    EXPECT_EQ(HelpContext::own(w.MoneyBox), 43);
    EXPECT_EQ(w.MoneyBtn->toolTip(), "Use dollar amount");
    EXPECT_TRUE(w.MoneyBtn->isCheckable());
    EXPECT_EQ(w.RunPauseBtn->toolTip(), "Start timer");
    EXPECT_TRUE(w.RunPauseBtn->isCheckable());
    EXPECT_EQ(w.SpeedButton3->toolTip(), "Finished");
    EXPECT_EQ(w.SpeedButton4->toolTip(), "Help");
    EXPECT_EQ(HelpContext::nearest(w.SpeedButton4), 42);
    EXPECT_EQ(w.Edit1->toolTip(), "Description");
    EXPECT_FALSE(w.Edit1->hasFrame());
    EXPECT_EQ(HelpContext::own(w.Edit1), 44);
    EXPECT_EQ(w.Elapsed->text(), "00:00:00");
    EXPECT_EQ(w.Elapsed->font().pixelSize(), 27);
    EXPECT_EQ(w.Timer1->interval(), 1000);
    EXPECT_FALSE(w.Timer1->isActive());
    // Every control has a name for screen readers and is reached with Tab.
    for (QWidget *c : {static_cast<QWidget *>(w.MoneyBox), static_cast<QWidget *>(w.MoneyBtn),
                       static_cast<QWidget *>(w.RunPauseBtn), static_cast<QWidget *>(w.SpeedButton3),
                       static_cast<QWidget *>(w.SpeedButton4), static_cast<QWidget *>(w.Edit1)}) {
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
        EXPECT_TRUE(c->focusPolicy() & Qt::TabFocus) << c->objectName().toStdString();
    }
    // No rate file: the single rate 00.00.
    EXPECT_EQ(w.MoneyBox->count(), 1);
    EXPECT_EQ(w.MoneyBox->currentText(), "00.00");
}

TEST_F(TimerUpTest, RunPauseResumeWithTheButton)
{
    TTimerUp &w = open();
    QTest::mouseClick(w.RunPauseBtn, Qt::LeftButton);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.RunPauseBtn->toolTip(), "Pause Timer");
    for (int i = 0; i < 5; ++i)
        tick(w);
    EXPECT_EQ(shown(), "00:00:05");
    // The space bar presses the focused button.
    w.RunPauseBtn->setFocus();
    QTest::keyClick(w.RunPauseBtn, Qt::Key_Space);
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.RunPauseBtn->toolTip(), "Start Timer");
    fakes.elapsed.advanceMsec(60'000); // paused time does not count
    QTest::keyClick(w.RunPauseBtn, Qt::Key_Space);
    tick(w);
    EXPECT_EQ(shown(), "00:00:06");
}

TEST_F(TimerUpTest, RunsAcrossMidnightDaylightSavingAndSuspend)
{
    // The wall clock jumps about; the elapsed-time clock counts what really passed.
    fakes.clock.set(encodeDateTime(2026, 3, 28, 23, 59, 58));
    TTimerUp &w = open();
    QTest::mouseClick(w.RunPauseBtn, Qt::LeftButton);
    // Across midnight.
    pass(4000, encodeDateTime(2026, 3, 29, 0, 0, 2));
    w.Timer1Timer();
    EXPECT_EQ(shown(), "00:00:04");
    // The clocks go forward an hour at 2:00 (02:00 becomes 03:00): one second later by the wall clock
    // looks like an hour and a second.
    pass(1000, encodeDateTime(2026, 3, 29, 3, 0, 0));
    w.Timer1Timer();
    EXPECT_EQ(shown(), "00:00:05");
    // And back an hour in autumn.
    pass(1000, encodeDateTime(2026, 3, 29, 2, 0, 1));
    w.Timer1Timer();
    EXPECT_EQ(shown(), "00:00:06");
    // Two hours of sleep without a tick: they count.
    pass(2 * 3600 * 1000, encodeDateTime(2026, 3, 29, 4, 0, 1));
    w.Timer1Timer();
    EXPECT_EQ(shown(), "02:00:06");
}

TEST_F(TimerUpTest, MoneyButtonShowsTheAmountAndKeepsTheRate)
{
    folder.write("Timeup.Rec", "10\r\n20\r\n30\r\n40\r\n50\r\n60\r\n70\r\n80\r\n90\r\n100\r\n110\r\n");
    TTimerUp &w = open();
    EXPECT_EQ(w.MoneyBox->count(), 10); // the first ten lines
    EXPECT_EQ(w.MoneyBox->currentText(), "10");
    QTest::mouseClick(w.RunPauseBtn, Qt::LeftButton);
    tick(w, 90 * 60 * 1000);
    EXPECT_EQ(shown(), "01:30:00");

    // A new rate typed and used: the amount, the box locked, the rate first in the file.
    w.MoneyBox->setFocus();
    w.MoneyBox->lineEdit()->selectAll();
    QTest::keyClicks(w.MoneyBox->lineEdit(), "7.5");
    QTest::mouseClick(w.MoneyBtn, Qt::LeftButton);
    EXPECT_TRUE(w.MoneyBtn->isChecked());
    EXPECT_FALSE(w.MoneyBox->isEnabled());
    EXPECT_EQ(w.MoneyBtn->toolTip(), "See Elapsed Time");
    EXPECT_EQ(shown(), "$11.25");
    EXPECT_EQ(folder.read("Timeup.Rec"), "7.5\r\n10\r\n20\r\n30\r\n40\r\n50\r\n60\r\n70\r\n80\r\n90\r\n");
    EXPECT_EQ(w.MoneyBox->count(), 10);
    EXPECT_EQ(w.MoneyBox->itemText(0), "7.5");
    EXPECT_EQ(w.MoneyBox->currentText(), "7.5");
    tick(w);
    EXPECT_EQ(shown(), "$11.25"); // 90 min 1 s: 7.5 × 1.5002777

    // Off again: the elapsed time of the last tick, and the rate can be changed.
    QTest::mouseClick(w.MoneyBtn, Qt::LeftButton);
    EXPECT_TRUE(w.MoneyBox->isEnabled());
    EXPECT_EQ(w.MoneyBtn->toolTip(), "Use Dollar Amount");
    EXPECT_EQ(shown(), "01:30:01");
    EXPECT_TRUE(windows.errors.empty());
}

TEST_F(TimerUpTest, RateThatIsNoNumberIsRefusedWithItsError)
{
    TTimerUp &w = open();
    w.MoneyBox->setEditText("12,50");
    QTest::mouseClick(w.MoneyBtn, Qt::LeftButton);
    EXPECT_EQ(windows.errors, std::vector<std::string>{"'12,50' is not a valid floating point value"});
    // Money mode is not taken up: the rate can be put right at once.
    EXPECT_FALSE(w.MoneyBtn->isChecked());
    EXPECT_TRUE(w.MoneyBox->isEnabled());
    EXPECT_EQ(shown(), "00:00:00");
    EXPECT_FALSE(folder.exists("Timeup.Rec"));
    // A rate file that cannot be written (it links into a folder that is not there): the amount is
    // shown all the same, and the failure is reported.
    windows.errors.clear();
    std::filesystem::create_symlink(folder.file("gone/Timeup.Rec"), folder.file("Timeup.Rec"));
    w.MoneyBox->setEditText("8");
    QTest::mouseClick(w.MoneyBtn, Qt::LeftButton);
    EXPECT_EQ(shown(), "$0.00");
    ASSERT_EQ(windows.errors.size(), 1u);
    EXPECT_NE(windows.errors[0].find("could not be saved"), std::string::npos) << windows.errors[0];
    EXPECT_EQ(w.MoneyBox->itemText(0), "8");
}

TEST_F(TimerUpTest, ClosingEndsTheTimerWhicheverWay)
{
    // From the system menu (a close event) as by "Finished": the window is freed, its tick gone.
    TTimerUp &first = open();
    QPointer<TTimerUp> closed = &first;
    QTest::mouseClick(first.RunPauseBtn, Qt::LeftButton);
    first.close();
    processDeferredDeletes();
    EXPECT_TRUE(closed.isNull());

    TTimerUp &second = open();
    closed = &second;
    QTest::mouseClick(second.SpeedButton3, Qt::LeftButton);
    processDeferredDeletes();
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(fakes.sound.beeps, 0);
}

TEST_F(TimerUpTest, WindowsAreIndependent)
{
    TTimerUp &first = open();
    QPointer<TTimerUp> second = new TTimerUp(timerContext(*app));
    second->show();
    QTest::mouseClick(first.RunPauseBtn, Qt::LeftButton);
    tick(first, 3000);
    QTest::mouseClick(second->RunPauseBtn, Qt::LeftButton);
    tick(first);
    second->Timer1Timer();
    EXPECT_EQ(first.Elapsed->text(), "00:00:04");
    EXPECT_EQ(second->Elapsed->text(), "00:00:01");
    delete second.data();
}
