// The count-down window: the fields' keys and typing, the spin button, start and time up, the alarm
// wave and its dialog, and closing with its beep.
#include "controls/widgets/SpinButton.h"
#include "tests/timers/TimerWindowFixture.h"
#include "timers/widgets/Timedown.h"

#include "platform/help/HelpContext.h"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class TimerDownTest : public TimerWindowTest
{
protected:
    TTimerDown &open()
    {
        auto *w = new TTimerDown(timerContext(*app));
        opened.emplace_back(w);
        w->show();
        QApplication::setActiveWindow(w);
        return *w;
    }
    void TearDown() override
    {
        for (const QPointer<TTimerDown> &w : opened)
            delete w.data();
    }
    static QString fields(const TTimerDown &w)
    {
        return w.EditHour->text() + ":" + w.EditMin->text() + ":" + w.EditSec->text();
    }
    // Types into a field as the user does: Tab or a click puts the focus there, which selects it.
    static void setFields(TTimerDown &w, const char *h, const char *m, const char *s)
    {
        for (auto [edit, text] :
             {std::pair{w.EditHour, h}, std::pair{w.EditMin, m}, std::pair{w.EditSec, s}}) {
            edit->setFocus(Qt::TabFocusReason);
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        w.Edit1->setFocus(Qt::TabFocusReason);
    }
    // A second on the elapsed-time clock, and the tick.
    void tick(TTimerDown &w, std::int64_t msec = 1000)
    {
        fakes.elapsed.advanceMsec(msec);
        w.Timer1Timer();
    }

    // Guarded pointers, since the windows are deleted on close and a plain pointer would then
    // dangle until TearDown().
    std::vector<QPointer<TTimerDown>> opened;
};

} // namespace

TEST_F(TimerDownTest, WindowAndControls)
{
    TTimerDown &w = open();
    EXPECT_EQ(w.windowTitle(), "Down");
    EXPECT_EQ(w.parentWidget(), nullptr);
    EXPECT_EQ(w.size(), QSize(186, 85));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_TRUE(w.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(HelpContext::own(&w), 45);
    const std::pair<QLineEdit *, const char *> edits[] = {
        {w.EditHour, "Set hours"}, {w.EditMin, "Set minutes"}, {w.EditSec, "Set seconds"}};
    for (auto [edit, hint] : edits) {
        EXPECT_EQ(edit->text(), "00");
        EXPECT_EQ(edit->maxLength(), 2);
        EXPECT_FALSE(edit->hasFrame());
        EXPECT_EQ(edit->toolTip(), hint);
        EXPECT_EQ(edit->accessibleName(), hint);
        EXPECT_EQ(HelpContext::own(edit), 46);
        EXPECT_EQ(edit->parentWidget(), w.EditPanel);
    }
    for (QLineEdit *separator : {w.Edit3, w.Edit5}) {
        EXPECT_EQ(separator->text(), ":");
        EXPECT_TRUE(separator->isReadOnly());
        EXPECT_EQ(separator->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(w.SpinTime->toolTip(), "Set timer time");
    EXPECT_EQ(HelpContext::own(w.SpinTime), 46);
    EXPECT_EQ(HelpContext::own(w.EditPanel), 46);
    EXPECT_EQ(w.StartPauseBtn->toolTip(), "Start timer");
    EXPECT_TRUE(w.StartPauseBtn->isCheckable());
    EXPECT_EQ(w.SpeedButton3->toolTip(), "Finished");
    EXPECT_EQ(w.SpeedButton4->toolTip(), "Help");
    EXPECT_EQ(HelpContext::nearest(w.SpeedButton4), 45);
    EXPECT_EQ(w.Edit1->toolTip(), "Description");
    EXPECT_EQ(HelpContext::own(w.Edit1), 44);
    EXPECT_EQ(w.TimeLeft->text(), "00:00:00");
    EXPECT_EQ(w.TimeLeft->font().pixelSize(), 27);
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.AlarmWav(), "");
    for (QWidget *c : {static_cast<QWidget *>(w.StartPauseBtn), static_cast<QWidget *>(w.SpeedButton1),
                       static_cast<QWidget *>(w.SpeedButton3), static_cast<QWidget *>(w.SpeedButton4)}) {
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
        EXPECT_TRUE(c->focusPolicy() & Qt::TabFocus) << c->objectName().toStdString();
    }
    // Tab goes hours, minutes, seconds, then the buttons; the separators are passed by.
    QStringList order;
    // The focus chain is a ring that also holds widgets Tab does not stop at. The walk therefore
    // starts and ends at the hours and notes only those with Qt::TabFocus; the loop tests at its
    // end because the start is also the stop.
    QWidget *c = w.EditHour;
    do {
        if (c->focusPolicy() & Qt::TabFocus)
            order << c->objectName();
        c = c->nextInFocusChain();
    } while (c != w.EditHour);
    EXPECT_EQ(order, (QStringList{"EditHour", "EditMin", "EditSec", "StartPauseBtn", "SpeedButton1",
                                  "SpeedButton3", "SpeedButton4", "Edit1"}));
}

TEST_F(TimerDownTest, ArrowKeysInTheFields)
{
    TTimerDown &w = open();
    setFields(w, "23", "59", "59");
    EXPECT_EQ(fields(w), "23:59:59");
    w.EditSec->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.EditSec, Qt::Key_Up);
    EXPECT_EQ(fields(w), "00:00:00");
    // The stepped field is selected again, so digits typed next replace the value instead of being
    // added to it.
    EXPECT_EQ(w.EditSec->selectedText(), "00");
    QTest::keyClick(w.EditSec, Qt::Key_Down);
    EXPECT_EQ(fields(w), "23:59:59");
    // Down in the hours at 00: 23, minutes and seconds untouched.
    setFields(w, "00", "30", "15");
    w.EditHour->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.EditHour, Qt::Key_Down);
    EXPECT_EQ(fields(w), "23:30:15");
    QTest::keyClick(w.EditHour, Qt::Key_Up);
    EXPECT_EQ(fields(w), "00:30:15");
    EXPECT_TRUE(windows.errors.empty());
}

TEST_F(TimerDownTest, TypingIntoTheFields)
{
    TTimerDown &w = open();
    // 75 in the minutes: 00 at once, the hours up by one.
    w.EditMin->setFocus(Qt::TabFocusReason);
    w.EditMin->selectAll();
    QTest::keyClicks(w.EditMin, "75");
    // The excess is not carried over as a remainder: 75 gives 00 minutes and one more hour, not
    // 01:15.
    EXPECT_EQ(fields(w), "01:00:00");
    // A single digit is padded when the field is left.
    w.EditSec->setFocus(Qt::TabFocusReason);
    w.EditSec->selectAll();
    QTest::keyClicks(w.EditSec, "7");
    EXPECT_EQ(w.EditSec->text(), "7");
    QTest::keyClick(w.EditSec, Qt::Key_Tab);
    EXPECT_EQ(fields(w), "01:00:07");
    // Letters: the error once, the text as typed.
    w.EditSec->setFocus(Qt::TabFocusReason);
    w.EditSec->selectAll();
    QTest::keyClicks(w.EditSec, "x");
    // The error was raised when the letter was typed. Leaving the field meets the same text and
    // must not add a second report.
    QTest::keyClick(w.EditSec, Qt::Key_Tab);
    EXPECT_EQ(w.EditSec->text(), "x");
    EXPECT_EQ(windows.errors, std::vector<std::string>{"'x' is not a valid integer value"});
}

TEST_F(TimerDownTest, SpinButtonStepsTheFieldEnteredLastAndRepeatsWhileHeld)
{
    TTimerDown &w = open();
    // The hours have the focus when the window opens: they are the field entered last.
    EXPECT_TRUE(w.EditHour->hasFocus());
    QTest::mouseClick(w.SpinTime->upButton(), Qt::LeftButton);
    EXPECT_EQ(fields(w), "01:00:00");
    // Back to 00:00:00, so that the minute steps below start from zero.
    QTest::mouseClick(w.SpinTime->downButton(), Qt::LeftButton);
    w.EditMin->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(w.SpinTime->upButton(), Qt::LeftButton);
    QTest::mouseClick(w.SpinTime->upButton(), Qt::LeftButton);
    EXPECT_EQ(fields(w), "00:02:00");
    QTest::mouseClick(w.SpinTime->downButton(), Qt::LeftButton);
    QTest::mouseClick(w.SpinTime->downButton(), Qt::LeftButton);
    QTest::mouseClick(w.SpinTime->downButton(), Qt::LeftButton);
    // From 00:02:00 the three clicks give 01, 00 and then 59; the last borrows from the hours,
    // which wrap from 00 to 23.
    EXPECT_EQ(fields(w), "23:59:00");
    // Held down, it goes on stepping until it is let go.
    w.EditSec->setFocus(Qt::TabFocusReason);
    QTest::mousePress(w.SpinTime->upButton(), Qt::LeftButton);
    // A single press accounts for one step only, so reaching 3 shows that the button repeats.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.EditSec->text().toInt() >= 3; }, 10'000));
    QTest::mouseRelease(w.SpinTime->upButton(), Qt::LeftButton);
    const QString stopped = w.EditSec->text();
    // Time for a repeat that survived the release to show itself as a changed text.
    QTest::qWait(300);
    EXPECT_EQ(w.EditSec->text(), stopped);
}

TEST_F(TimerDownTest, TimeUpLocksBlinksSoundsAndComesToTheFront)
{
    TTimerDown &w = open();
    // The content need not be playable, as the test looks only at the name and flags passed to the
    // sound layer.
    const QString wave = QString::fromStdString(folder.write("bell.wav", "RIFF"));
    w.alarmWavChosen(wave);
    EXPECT_EQ(w.SpeedButton1->toolTip(), "bell.wav");
    EXPECT_EQ(w.AlarmWav(), wave.toStdString()); // the whole path
    setFields(w, "00", "00", "03");
    QTest::mouseClick(w.StartPauseBtn, Qt::LeftButton);
    EXPECT_EQ(w.StartPauseBtn->toolTip(), "Pause timer");
    EXPECT_TRUE(w.Timer1->isActive());
    tick(w);
    // The display runs one second above what is left: 3 - 1 = 2 seconds remain and 00:00:03 is
    // shown. The next tick shows 00:00:02, and the third finds nothing left and ends the count.
    EXPECT_EQ(w.TimeLeft->text(), "00:00:03");
    // Minimized before the time is up, so that the last tick has a window to bring back.
    w.showMinimized();
    tick(w);
    EXPECT_EQ(w.TimeLeft->text(), "00:00:02");
    EXPECT_TRUE(fakes.sound.calls.empty());
    tick(w);
    // Up: the button raised and locked, the fields locked, the window back from minimized.
    EXPECT_FALSE(w.StartPauseBtn->isChecked());
    EXPECT_FALSE(w.StartPauseBtn->isEnabled());
    EXPECT_FALSE(w.EditPanel->isEnabled());
    EXPECT_FALSE(w.EditSec->isEnabled());
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.TimeLeft->text(), "00:00:00");
    QStringList blink;
    // With the tick that ended the count these make 65 ticks. The wave sounds on ticks 1 to 5 and
    // again on 61 to 65, which gives the ten calls expected below.
    for (int i = 0; i < 64; ++i) {
        tick(w);
        if (i < 3)
            blink << w.TimeLeft->text();
    }
    // The tick that ended the count showed the zeros, so the first one after it is blank.
    EXPECT_EQ(blink, (QStringList{"", "00:00:00", ""}));
    // The wave on five ticks in a row of every sixty, never cutting off a sound that plays.
    ASSERT_EQ(fakes.sound.calls.size(), 10u);
    for (const FakeSound::Call &call : fakes.sound.calls) {
        EXPECT_EQ(call.fileName, wave.toStdString());
        EXPECT_EQ(call.flags, unsigned(Sound::SND_ASYNC | Sound::SND_NOSTOP));
    }
    EXPECT_TRUE(windows.errors.empty());
}

TEST_F(TimerDownTest, WithoutAWaveTheDefaultSoundPlays)
{
    TTimerDown &w = open();
    // The fields still hold 00:00:00, so the first tick already finds the time up and plays the
    // sound.
    QTest::mouseClick(w.StartPauseBtn, Qt::LeftButton);
    tick(w);
    ASSERT_EQ(fakes.sound.calls.size(), 1u);
    // An empty name is no file, and the sound layer plays its default sound for it.
    EXPECT_EQ(fakes.sound.calls[0].fileName, "");
    EXPECT_FALSE(fakes.sound.calls[0].flags & Sound::SND_NODEFAULT);
}

TEST_F(TimerDownTest, TwoWindowsUpAtOnceBlinkEachOnItsOwn)
{
    TTimerDown &first = open();
    TTimerDown &second = open();
    QTest::mouseClick(first.StartPauseBtn, Qt::LeftButton);
    QTest::mouseClick(second.StartPauseBtn, Qt::LeftButton);
    QStringList a;
    QStringList b;
    for (int i = 0; i < 4; ++i) {
        // Both windows read the same clock. Two half seconds per round put a full second between
        // the ticks of each window, and a blink state shared by the two would break the
        // alternation.
        tick(first, 500);
        tick(second, 500);
        a << first.TimeLeft->text();
        b << second.TimeLeft->text();
    }
    EXPECT_EQ(a, (QStringList{"00:00:00", "", "00:00:00", ""}));
    EXPECT_EQ(b, a);
}

TEST_F(TimerDownTest, RunsAcrossMidnightAndASuspend)
{
    fakes.clock.set(encodeDateTime(2026, 10, 24, 23, 59, 50));
    TTimerDown &w = open();
    setFields(w, "00", "01", "00");
    QTest::mouseClick(w.StartPauseBtn, Qt::LeftButton);
    // Twenty seconds, midnight in between.
    pass(20'000, encodeDateTime(2026, 10, 25, 0, 0, 10));
    w.Timer1Timer();
    // 60 - 20 = 40 seconds are left, shown one higher.
    EXPECT_EQ(w.TimeLeft->text(), "00:00:41");
    // The clocks go back an hour (03:00 becomes 02:00): nothing changes for the count-down.
    pass(1000, encodeDateTime(2026, 10, 25, 2, 0, 11));
    w.Timer1Timer();
    EXPECT_EQ(w.TimeLeft->text(), "00:00:40");
    // A suspend of ten minutes: the time is up at the first tick after it.
    pass(600'000, encodeDateTime(2026, 10, 25, 2, 10, 11));
    w.Timer1Timer();
    // 20 + 1 + 600 = 621 seconds have gone by, far more than the 60 set.
    EXPECT_FALSE(w.EditPanel->isEnabled());
    // The sound goes with ticks, not with seconds passed: the long gap brings one call, not a
    // burst to catch up.
    EXPECT_EQ(fakes.sound.calls.size(), 1u);
}

TEST_F(TimerDownTest, FieldEmptiedWhileRunningIsReportedOnce)
{
    TTimerDown &w = open();
    setFields(w, "00", "00", "30");
    QTest::mouseClick(w.StartPauseBtn, Qt::LeftButton);
    tick(w);
    EXPECT_EQ(w.TimeLeft->text(), "00:00:30");
    w.EditSec->setFocus(Qt::TabFocusReason);
    w.EditSec->selectAll();
    QTest::keyClick(w.EditSec, Qt::Key_Delete);
    EXPECT_EQ(windows.errors, std::vector<std::string>{"'' is not a valid integer value"});
    for (int i = 0; i < 5; ++i)
        tick(w);
    EXPECT_EQ(windows.errors.size(), 1u);
    EXPECT_EQ(w.TimeLeft->text(), "00:00:30"); // the last good value
    // A duration that cannot be read must not count as zero, which would end the count and lock
    // the fields.
    EXPECT_TRUE(w.EditPanel->isEnabled());
    QTest::keyClicks(w.EditSec, "40");
    tick(w);
    // The count went on while the field was empty. Seven ticks have passed since the start, so 40
    // - 7 = 33 seconds are left and 34 is shown.
    EXPECT_EQ(w.TimeLeft->text(), "00:00:34");
}

TEST_F(TimerDownTest, WaveDialogOffersEverySoundFormat)
{
    const QStringList filters = TTimerDown::waveFilters();
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(filters[0], "Wave files (*.wav)");
    EXPECT_TRUE(filters[1].startsWith("Sound files ("));
    for (const char *pattern : {"*.wav", "*.flac", "*.ogg", "*.aiff"})
        EXPECT_TRUE(filters[1].contains(pattern)) << filters[1].toStdString();
    EXPECT_FALSE(filters[1].contains("*.raw"));
    EXPECT_EQ(filters[2], "All files (*)");

    TTimerDown &w = open();
    // The dialog, with its file system model and thread, is made only when asked for.
    EXPECT_EQ(w.OpenDialog1, nullptr);
    EXPECT_TRUE(w.findChildren<QFileDialog *>().isEmpty());
    const QString wave = QString::fromStdString(folder.write("gong.flac", "fLaC"));
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    ASSERT_NE(w.OpenDialog1, nullptr);
    ASSERT_TRUE(w.OpenDialog1->isVisible());
    EXPECT_EQ(w.OpenDialog1->nameFilters(), filters);
    EXPECT_EQ(w.OpenDialog1->windowModality(), Qt::WindowModal);
    w.OpenDialog1->selectFile(wave);
    QPointer<QFileDialog> first = w.OpenDialog1;
    static_cast<QDialog *>(w.OpenDialog1)->accept();
    EXPECT_EQ(w.AlarmWav(), wave.toStdString());
    EXPECT_EQ(w.SpeedButton1->toolTip(), "gong.flac");
    EXPECT_EQ(w.SpeedButton1->accessibleName(), "gong.flac");
    // Closed, it is let go.
    EXPECT_EQ(w.OpenDialog1, nullptr);
    processDeferredDeletes();
    EXPECT_TRUE(first.isNull());

    // Asked for again, a new one opens on the wave chosen, and a cancel keeps it.
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    ASSERT_NE(w.OpenDialog1, nullptr);
    EXPECT_EQ(QDir(w.OpenDialog1->directory()).absolutePath(),
              QDir(QString::fromStdString(folder.path())).absolutePath());
    EXPECT_EQ(w.OpenDialog1->selectedFiles().value(0), wave);
    static_cast<QDialog *>(w.OpenDialog1)->reject();
    EXPECT_EQ(w.OpenDialog1, nullptr);
    EXPECT_EQ(w.AlarmWav(), wave.toStdString());
    processDeferredDeletes();
    EXPECT_TRUE(w.findChildren<QFileDialog *>().isEmpty());
}

TEST_F(TimerDownTest, ClosingBeepsOnceAndFreesTheWindow)
{
    TTimerDown &first = open();
    QPointer<TTimerDown> closed = &first;
    QTest::mouseClick(first.StartPauseBtn, Qt::LeftButton);
    first.close(); // as the system menu does
    // Qt deletes a window closed with WA_DeleteOnClose through a deferred delete, so the pointer
    // turns null only after these are processed.
    processDeferredDeletes();
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(fakes.sound.beeps, 1);
    TTimerDown &second = open();
    closed = &second;
    // This window was never started, and closing it by its button beeps just as well, bringing the
    // total to two.
    QTest::mouseClick(second.SpeedButton3, Qt::LeftButton);
    processDeferredDeletes();
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(fakes.sound.beeps, 2);
}
