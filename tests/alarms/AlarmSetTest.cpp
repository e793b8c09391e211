// The alarm editor dialog on the offscreen platform: typing, arrow keys and clicks in the real controls,
// its questions and file choosers, and the save point when it closes.
#include "alarms/AlarmTable.h"
#include "alarms/widgets/Alarmst.h"
#include "alarms/widgets/SpinEdit.h"
#include "controls/widgets/SpinButton.h"
#include "core/application/Application.h"
#include "platform/help/HelpContext.h"
#include "shell/windows/ProgramWindows.h"
#include "shell/windows/WindowContexts.h"
#include "tests/alarms/AlarmRecords.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace alarmtest;

namespace {

class AlarmSetTest : public ::testing::Test
{
protected:
    // Widgets need a running Qt application, so it is made before the first test of the suite.
    static void SetUpTestSuite() { testApplication(); }
    // Wednesday 13 March 1996, 10:00.
    AlarmSetTest()
    {
        // Dates shown by the dialog and the next runs it computes come from this clock, so
        // expected texts such as 3/13/96 hold on whatever day the tests run.
        fakes.clock.set(march(13, 10, 0));
        app = std::make_unique<Application>(folder.path(), fakes.services());
        app->setWindows(&windows);
        // The folder is still empty, but the load is needed: with a table that was not loaded, the
        // dialog opens with a message box in front of it.
        app->alarmTable().LoadAlarmTable(app->dataFile("Alarm.REc"));
    }
    ~AlarmSetTest() override
    {
        // The dialog works on the Application, so it has to go before the members do. If it has
        // already deleted itself, the QPointer is null and this does nothing.
        delete dialog;
        // Objects handed to deleteLater are otherwise freed only by an event loop, which no longer
        // runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // InsertInOrder gives the slot taken, and any slot number is above 0. An alarm goes to its
    // place by time, so the order of the calls does not decide the rows.
    void put(const TAlarmRec &rec) { ASSERT_GT(table().InsertInOrder(rec), 0); }
    AlarmTable &table() { return app->alarmTable(); }

    TAlarmSet &open()
    {
        dialog = new TAlarmSet(alarmSetContext(*app));
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        QCoreApplication::processEvents();
        return *dialog;
    }
    // A click into a field gives it the focus; the keys then go where the focus is.
    void typeInto(QLineEdit *edit, const QString &text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void key(QWidget *w, Qt::Key k, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(w, k);
    }
    void clickLine(int row)
    {
        QListWidget *list = dialog->AlarmListBox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // The question or message box the dialog has open.
    QMessageBox *box()
    {
        QCoreApplication::processEvents();
        for (QMessageBox *b : dialog->findChildren<QMessageBox *>())
            if (b->isVisible())
                return b;
        return nullptr;
    }
    // Answers the open box; the dialog is then active again, as the window manager makes it.
    void answer(QMessageBox::StandardButton button)
    {
        QMessageBox *b = box();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->windowTitle(), "Warning!");
        b->button(button)->click();
        reactivate();
    }
    void reactivate()
    {
        QCoreApplication::processEvents();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    // An access key: the button it presses clicks a moment later.
    void accessKey(Qt::Key k, QAbstractButton *button)
    {
        bool clicked = false;
        const QMetaObject::Connection c =
            QObject::connect(button, &QAbstractButton::clicked, [&clicked] { clicked = true; });
        QTest::keyClick(dialog, k, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&clicked] { return clicked; }));
        QObject::disconnect(c);
        QCoreApplication::processEvents();
    }
    // The control that has the focus in the dialog (or gets it when the dialog is active).
    QWidget *focused() const { return dialog->focusWidget(); }
    void choose(const char *dialogName, const std::string &path)
    {
        QCoreApplication::processEvents();
        auto *chooser = dialog->findChild<QFileDialog *>(QLatin1String(dialogName));
        ASSERT_NE(chooser, nullptr);
        // As the user types the file's path into the chooser's name field and opens it.
        auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(path));
        static_cast<QDialog *>(chooser)->accept();
        if (!box())
            reactivate();
    }

    // The order matters, since members are destroyed from the last to the first: the Application
    // goes while the windows, services and folder it was given still exist.
    TempFolder folder;
    FakeServices fakes;
    FakeWindows windows;
    std::unique_ptr<Application> app;
    // Becomes null when the dialog is destroyed, which also lets a test check that it was.
    QPointer<TAlarmSet> dialog;
};

} // namespace

TEST_F(AlarmSetTest, ControlsStandWhereDesignedWithTheirHintsAndHelp)
{
    put(alarm(Daily, at(7, 0), "short"));
    put(alarm(Daily, at(8, 0), std::string(100, 'x')));
    TAlarmSet &d = open();
    EXPECT_EQ(d.objectName(), "AlarmSet");
    EXPECT_EQ(d.windowTitle(), "Alarm Setup");
    ASSERT_EQ(d.designScale(), 1.0);
    EXPECT_EQ(d.size(), QSize(519, 324));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(HelpContext::own(&d), 26);
    EXPECT_EQ(d.Panel1->geometry(), QRect(9, 8, 424, 197));
    EXPECT_EQ(d.AlarmText->geometry(), QRect(76, 25, 338, 20));
    EXPECT_EQ(d.STimeHour->geometry(), QRect(176, 57, 17, 15));
    EXPECT_EQ(d.CTimeCtrl->geometry(), QRect(399, 57, 15, 16));
    EXPECT_EQ(d.AYear->geometry(), QRect(141, 96, 23, 15));
    EXPECT_EQ(d.EveryDay->geometry(), QRect(257, 144, 105, 20));
    EXPECT_EQ(d.NextLbl->geometry(), QRect(268, 172, 149, 16));
    EXPECT_EQ(d.Button5->geometry(), QRect(435, 6, 73, 29));
    EXPECT_EQ(d.BitBtn3->geometry(), QRect(436, 177, 73, 29));
    EXPECT_EQ(d.AlarmListBox->geometry(), QRect(8, 222, 504, 98));
    EXPECT_TRUE(QFontInfo(d.AlarmListBox->font()).fixedPitch());
    // Rows of 13 pixels, the font's lines within them: seven alarms show in the 98-pixel list.
    ASSERT_GT(d.AlarmListBox->count(), 0);
    EXPECT_EQ(d.AlarmListBox->sizeHintForRow(0), 13);
    EXPECT_LE(d.AlarmListBox->fontMetrics().tightBoundingRect(QStringLiteral("Agjpy")).height(), 13);
    EXPECT_GE(QFontInfo(d.AlarmListBox->font()).pixelSize(), 10); // and still readable
    // A long alarm text is scrolled to, not cut.
    EXPECT_EQ(d.AlarmListBox->textElideMode(), Qt::ElideNone);
    EXPECT_GT(d.AlarmListBox->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(d.AlarmText->toolTip(), "File Name / Message / Program Command");
    EXPECT_EQ(d.SpeedButton1->toolTip(), "Choose Wave file");
    EXPECT_EQ(d.Active->text(), "A&ctive");
    EXPECT_EQ(d.DailyBtn->text(), "Dail&y");
    EXPECT_EQ(d.AMonth->toolTip(), ""); // the date's hint is no tool tip
    EXPECT_EQ(d.RecursWhich->count(), 6);
    EXPECT_EQ(d.EveryDay->itemText(9), "Weekends");
    const std::pair<QWidget *, int> help[] = {
        {d.Active, 27},      {d.StartMin, 28}, {d.Button1, 29},  {d.AlarmText, 30},    {d.CtimeMin, 31},
        {d.CTimeActive, 31}, {d.ADay, 32},     {d.TodayBtn, 32}, {d.RecursDay, 33},    {d.EveryMin, 34},
        {d.DailyBtn, 35},    {d.Button5, 37},  {d.Button4, 38},  {d.SaveAlarmBtn, 39}, {d.BitBtn3, 0}};
    for (auto [w, context] : help)
        EXPECT_EQ(HelpContext::own(w), context) << w->objectName().toStdString();
    EXPECT_EQ(HelpContext::nearest(d.BitBtn3), 26);
    // Every control the focus can reach has a name a screen reader says; Tab goes the designed way.
    const QWidget *order[] = {d.Active,   d.StartMin,      d.AlarmText,   d.SpeedButton1, d.STimeHour,
                              d.STimeMin, d.STimeAP,       d.CTimeActive, d.CTimeHour,    d.CtimeMin,
                              d.CTimeAP,  d.OnceBtn,       d.AMonth,      d.ADay,         d.AYear,
                              d.TodayBtn, d.RecursBtn,     d.RecursWhich, d.RecursDay,    d.EveryBtn,
                              d.EveryMin, d.EveryInterval, d.EveryDay,    d.DailyBtn,     d.Button5,
                              d.Button4,  d.SaveAlarmBtn,  d.BitBtn1,     d.BitBtn3,      d.AlarmListBox};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_FALSE(order[i]->accessibleName().isEmpty()) << order[i]->objectName().toStdString();
        if (i + 1 < std::size(order)) {
            const QWidget *next = order[i]->nextInFocusChain();
            while (next && (next->focusPolicy() == Qt::NoFocus || next->focusProxy()))
                next = next->nextInFocusChain();
            EXPECT_EQ(next, order[i + 1]) << order[i]->objectName().toStdString();
        }
    }
    EXPECT_EQ(focused(), d.AlarmText);
}

TEST_F(AlarmSetTest, ATypedAlarmIsSavedAndShownInTheList)
{
    TAlarmSet &d = open();
    typeInto(d.AlarmText, "Lunch with Ann");
    // Start 12:00 PM; the hour one down is 11 AM, the minute typed.
    QTest::mouseClick(d.STimeHour, Qt::LeftButton);
    key(d.STimeHour, Qt::Key_Down);
    EXPECT_EQ(d.STimeHour->text(), "11");
    EXPECT_EQ(d.STimeAP->text(), "AM");
    // After a step the digits stay selected, so that typing replaces them.
    EXPECT_EQ(d.STimeHour->selectedText(), "11");
    typeInto(d.STimeMin, "5");
    // Not yet padded: a zero added while typing would get in the way of a second digit.
    EXPECT_EQ(d.STimeMin->text(), "5");
    QTest::mouseClick(d.STimeAP, Qt::LeftButton); // leaving the minute pads it
    EXPECT_EQ(d.STimeMin->text(), "05");
    QTest::mouseClick(d.DailyBtn, Qt::LeftButton);
    // A daily alarm has no date, so the date fields are switched off.
    EXPECT_FALSE(d.AMonth->isEnabled());
    QTest::mouseClick(d.SaveAlarmBtn, Qt::LeftButton);

    ASSERT_EQ(table().usedCount(), 1);
    EXPECT_EQ(table()[1].Text.str(), "Lunch with Ann");
    EXPECT_EQ(+table()[1].Kind, Daily);
    EXPECT_EQ(+table()[1].StartTime, at(11, 5));
    EXPECT_EQ(d.AlarmWav->text(), "NONE");
    ASSERT_EQ(d.AlarmListBox->count(), 1);
    EXPECT_EQ(d.AlarmListBox->item(0)->text(), "11:05 AM   Daily                  Lunch with Ann");
    EXPECT_EQ(d.AlarmListBox->currentRow(), 0);
    // The clock stands at 10:00, so 11:05 is still ahead and the next run is today.
    EXPECT_EQ(d.NextLbl->text(), "3/13/96 11:05 AM");
    EXPECT_EQ(focused(), d.AlarmText);
    EXPECT_FALSE(d.editor().AlarmChanged);
}

TEST_F(AlarmSetTest, AnEditedAlarmMovesToItsPlaceAndStaysSelected)
{
    // Hours 8 to 12 fill rows 0 to 4, which makes row 3 the 11:00 alarm.
    for (int hour : {8, 9, 10, 11, 12})
        put(alarm(Daily, at(hour, 0), "alarm " + std::to_string(hour)));
    TAlarmSet &d = open();
    EXPECT_EQ(d.AlarmListBox->currentRow(), 0);
    clickLine(3); // 11:00 AM
    EXPECT_EQ(d.AlarmText->text(), "alarm 11");
    QTest::mouseClick(d.STimeHour, Qt::LeftButton);
    key(d.STimeHour, Qt::Key_Down, 3); // 8 AM
    QTest::mouseClick(d.STimeMin, Qt::LeftButton);
    key(d.STimeMin, Qt::Key_Down); // 7:59 AM: the minute borrows from the hour
    EXPECT_EQ(d.STimeHour->text() + ":" + d.STimeMin->text() + " " + d.STimeAP->text(), "07:59 AM");
    // Saves with Alt+S instead of a click, so the access key is tried as well.
    accessKey(Qt::Key_S, d.SaveAlarmBtn);
    // 7:59 comes before the 8:00 alarm, so the edited alarm moves from row 3 to row 0 and takes
    // the selection along.
    EXPECT_EQ(d.AlarmListBox->currentRow(), 0);
    EXPECT_EQ(d.AlarmListBox->item(0)->text().left(8), "07:59 AM");
    EXPECT_EQ(d.AlarmListBox->item(4)->text().left(8), "12:00 PM");
    EXPECT_EQ(table()[1].Text.str(), "alarm 11");
    // The slot is the row plus one. If it still named the old place, the next save would overwrite
    // another alarm.
    EXPECT_EQ(d.editor().CurrentSlot, 1);
    // 7:59 has already passed at 10:00, so the next run is on the following day.
    EXPECT_EQ(d.NextLbl->text(), "3/14/96 7:59 AM");
}

TEST_F(AlarmSetTest, DeletingTheLastOfFourShowsTheThird)
{
    for (int hour : {8, 9, 10, 11})
        put(alarm(Daily, at(hour, 0), "alarm " + std::to_string(hour)));
    TAlarmSet &d = open();
    // Row 3 is the last of the four. After the deletion no row follows it, so the selection falls
    // back to row 2, which holds the 10:00 alarm.
    clickLine(3);
    QTest::mouseClick(d.Button4, Qt::LeftButton);
    EXPECT_EQ(box()->text(), "Are you sure you want to delete this alarm?");
    answer(QMessageBox::Yes);
    EXPECT_EQ(d.AlarmListBox->count(), 3);
    EXPECT_EQ(d.AlarmListBox->currentRow(), 2);
    EXPECT_EQ(d.AlarmText->text(), "alarm 10");
    EXPECT_EQ(table().usedCount(), 3);
    EXPECT_EQ(focused(), d.AlarmText);
}

TEST_F(AlarmSetTest, DeletingTheOnlyAlarmShowsANewOne)
{
    // Made with a stop time, so that the stop fields are on at first and the later check shows
    // them reset for the new alarm.
    put(withStop(alarm(Daily, at(7, 0), "wake up"), at(8, 0)));
    TAlarmSet &d = open();
    EXPECT_TRUE(d.CTimeHour->isEnabled());
    accessKey(Qt::Key_D, d.Button4);
    answer(QMessageBox::Yes);
    EXPECT_EQ(d.AlarmListBox->count(), 0);
    EXPECT_EQ(table().usedCount(), 0);
    EXPECT_EQ(d.AlarmText->text(), "");
    EXPECT_TRUE(d.OnceBtn->isChecked());
    EXPECT_FALSE(d.CTimeHour->isEnabled());
    EXPECT_EQ(d.AMonth->text() + "/" + d.ADay->text() + "/" + d.AYear->text(), "03/13/96");
    EXPECT_EQ(d.ADayName->text(), "Wednesday");
    // -1 marks an alarm that has no slot yet.
    EXPECT_EQ(d.editor().CurrentSlot, -1);
}

TEST_F(AlarmSetTest, NewThenCancelChangesNothing)
{
    put(alarm(Daily, at(7, 0), "wake up"));
    TAlarmSet &d = open();
    typeInto(d.AlarmText, "wake up later");
    QTest::mouseClick(d.Button5, Qt::LeftButton);
    EXPECT_EQ(box()->text(), "Alarm has changed.  Save Changes?");
    answer(QMessageBox::Cancel);
    EXPECT_EQ(d.AlarmText->text(), "wake up later");
    // Cancel leaves the text, the selected row, the stored record and the changed mark as they
    // were, so the question can come up again.
    EXPECT_EQ(d.AlarmListBox->currentRow(), 0);
    EXPECT_EQ(table()[1].Text.str(), "wake up");
    EXPECT_TRUE(d.editor().AlarmChanged);
    EXPECT_EQ(focused(), d.AlarmText);
    // No: a new alarm, the old one as it was.
    QTest::mouseClick(d.Button5, Qt::LeftButton);
    answer(QMessageBox::No);
    EXPECT_EQ(d.AlarmText->text(), "");
    // A new alarm has no row of its own, so nothing in the list is selected.
    EXPECT_EQ(d.AlarmListBox->currentRow(), -1);
    EXPECT_EQ(table()[1].Text.str(), "wake up");
}

TEST_F(AlarmSetTest, ClickingAnotherLineDropsUnsavedChanges)
{
    put(alarm(Daily, at(7, 0), "first"));
    put(alarm(Daily, at(8, 0), "second"));
    TAlarmSet &d = open();
    typeInto(d.AlarmText, "first, changed");
    clickLine(1);
    // Unlike the New button, a click on another row asks nothing; the typed text is given up and
    // the table keeps the stored one.
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(d.AlarmText->text(), "second");
    clickLine(0);
    EXPECT_EQ(d.AlarmText->text(), "first");
    EXPECT_FALSE(d.editor().AlarmChanged);
    // The arrow keys in the list show the alarm of the line they move to.
    key(d.AlarmListBox, Qt::Key_Down);
    EXPECT_EQ(d.AlarmText->text(), "second");
}

TEST_F(AlarmSetTest, TabbingIntoTheListKeepsANewAlarm)
{
    put(alarm(Daily, at(7, 0), "first"));
    TAlarmSet &d = open();
    QTest::mouseClick(d.Button5, Qt::LeftButton);
    typeInto(d.AlarmText, "not saved yet");
    // Tab from the last button goes into the list.
    d.BitBtn3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d.BitBtn3, Qt::Key_Tab);
    ASSERT_EQ(focused(), d.AlarmListBox);
    EXPECT_EQ(d.AlarmText->text(), "not saved yet");
    // Taking the focus must not pick a row: that would load the first alarm over the text not yet
    // saved.
    EXPECT_EQ(d.editor().CurrentSlot, -1);
}

TEST_F(AlarmSetTest, BytesThatAreNotUtf8AreShownReplacedAndKept)
{
    // E9 is not valid UTF-8 before a plain letter, so the field shows the replacement character
    // U+FFFD, whose UTF-8 bytes are EF BF BD.
    TAlarmRec rec = alarm(Daily, at(7, 0), "R\xE9veil");
    rec.WaveFile.assign("/home/u/r\xE9veil.wav");
    put(rec);
    TAlarmSet &d = open();
    EXPECT_EQ(d.AlarmText->text(), QString::fromUtf8("R\xEF\xBF\xBDveil"));
    EXPECT_EQ(d.AlarmWav->text(), QString::fromUtf8("r\xEF\xBF\xBDveil.wav"));
    // Changes only the minute. The untouched text and wave path must be saved from the stored
    // bytes and not from what the fields display.
    QTest::mouseClick(d.STimeMin, Qt::LeftButton);
    key(d.STimeMin, Qt::Key_Up);
    QTest::mouseClick(d.SaveAlarmBtn, Qt::LeftButton);
    EXPECT_EQ(+table()[1].StartTime, at(7, 1));
    EXPECT_EQ(table()[1].Text.str(), "R\xE9veil");
    EXPECT_EQ(table()[1].WaveFile.str(), "/home/u/r\xE9veil.wav");
    // Edited, the text is what the field shows.
    QTest::mouseClick(d.AlarmText, Qt::LeftButton);
    QTest::keyClick(d.AlarmText, Qt::Key_End);
    QTest::keyClick(d.AlarmText, Qt::Key_Exclam);
    QTest::mouseClick(d.SaveAlarmBtn, Qt::LeftButton);
    // One byte has become three here: once the user edits the text, the replacement character is
    // what gets stored.
    EXPECT_EQ(table()[1].Text.str(), "R\xEF\xBF\xBDveil!");
}

TEST_F(AlarmSetTest, AFullTableRefusesANewAlarmAndKeepsIt)
{
    // Quarter hours from 0:00 on: index 5 is 1:15 and index 49 is 12:15, so the 50 alarms have
    // different times.
    for (int i = 0; i < AlarmTable::kSlots; ++i)
        put(alarm(Daily, at(i / 4, i % 4 * 15), "alarm"));
    TAlarmSet &d = open();
    EXPECT_EQ(d.AlarmListBox->count(), 50);
    QTest::mouseClick(d.Button5, Qt::LeftButton);
    typeInto(d.AlarmText, "one too many");
    QTest::mouseClick(d.SaveAlarmBtn, Qt::LeftButton);
    EXPECT_EQ(box()->text(), "The alarm list is full (50 alarms). Delete an alarm first.");
    answer(QMessageBox::Ok);
    EXPECT_EQ(d.AlarmListBox->count(), 50);
    // The refusal must not cost the user the typed text; it stays as a changed, unsaved alarm.
    EXPECT_EQ(d.AlarmText->text(), "one too many");
    EXPECT_EQ(d.editor().CurrentSlot, -1);
    EXPECT_TRUE(d.editor().AlarmChanged);
    // Closing asks, and a Yes that cannot save keeps the dialog open.
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    // Yes tries to save, the table is still full, and the second answer closes the resulting
    // message.
    answer(QMessageBox::Yes);
    answer(QMessageBox::Ok);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(table().usedCount(), 50);
}

TEST_F(AlarmSetTest, TheTextKeepsAtMostOneHundredBytes)
{
    TAlarmSet &d = open();
    QTest::mouseClick(d.AlarmText, Qt::LeftButton);
    // The character takes two bytes in UTF-8, so 100 bytes hold 50 of them and the last ten keys
    // are refused. A limit counted in characters would let 60 through.
    for (int i = 0; i < 60; ++i)
        QTest::sendKeyEvent(QTest::Click, d.AlarmText, Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier);
    EXPECT_EQ(d.AlarmText->text(), QString(50, QChar(0xE9)));
    QTest::mouseClick(d.SaveAlarmBtn, Qt::LeftButton);
    EXPECT_EQ(table()[1].Text.str().size(), 100u);
}

TEST_F(AlarmSetTest, AWavePathThatDoesNotFitIsRefused)
{
    const std::string shortWave = folder.write("bell.wav", "RIFF");
    // A name that makes the path 101 bytes long.
    const std::string name(101 - folder.path().size() - 1 - 4, 'w');
    const std::string longWave = folder.write(name + ".wav", "RIFF");
    ASSERT_EQ(longWave.size(), 101u);
    TAlarmSet &d = open();
    QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    choose("OpenDialog2", shortWave);
    // The field shows only the file name; the full path is in the tool tip and is what gets saved.
    EXPECT_EQ(d.AlarmWav->text(), "bell.wav");
    EXPECT_EQ(d.AlarmWav->toolTip().toStdString(), shortWave);
    QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    choose("OpenDialog2", longWave);
    // choose left this box active, so it can be answered directly.
    ASSERT_NE(box(), nullptr);
    EXPECT_TRUE(box()->text().contains("101 bytes"));
    answer(QMessageBox::Ok);
    // A refused path leaves the earlier choice in place.
    EXPECT_EQ(d.AlarmWav->text(), "bell.wav");
    QTest::mouseClick(d.SaveAlarmBtn, Qt::LeftButton);
    EXPECT_EQ(table()[1].WaveFile.str(), shortWave);
}

TEST_F(AlarmSetTest, TheChoosersOfferEveryFile)
{
    EXPECT_EQ(TAlarmSet::programFilters(), (QStringList{"Executibles (*.exe)", "Batch files (*.bat)",
                                                        "Wav Files (*.wav)", "All files (*)"}));
    const QStringList wave = TAlarmSet::waveFilters();
    ASSERT_EQ(wave.size(), 3);
    EXPECT_EQ(wave[0], "wave files (*.wav *.WAV)");
    EXPECT_TRUE(wave[1].contains("*.flac") && wave[1].contains("*.ogg") && wave[1].contains("*.AIFF"));
    EXPECT_EQ(wave[2], "All files (*)");
    const std::string program = folder.write("run-me.sh", "#!/bin/sh\n", 0755);
    TAlarmSet &d = open();
    accessKey(Qt::Key_B, d.Button1);
    choose("OpenDialog1", program);
    // Unlike the wave field, the alarm text receives the full path.
    EXPECT_EQ(d.AlarmText->text().toStdString(), program);
    EXPECT_EQ(focused(), d.AlarmText);
}

TEST_F(AlarmSetTest, AnUnreadAlarmFileIsSaidWhenTheDialogOpens)
{
    // Never loaded, so copying it over the fixture's table undoes the load made in the
    // constructor.
    AlarmTable unread;
    table() = unread; // as if the file could not be read at start-up
    open();
    ASSERT_NE(box(), nullptr);
    EXPECT_TRUE(box()->text().contains("was not read when the clock started"));
}

// Opened from the main window's button: one at a time, window-modal, and the save point after it.
TEST_F(AlarmSetTest, TheEditorIsOpenedOnceAndTheSavePointRunsWhenItCloses)
{
    QWidget main;
    main.show();
    ProgramWindows programWindows(*app, &main);
    programWindows.openAlarmEditor();
    programWindows.openAlarmEditor();
    QCoreApplication::processEvents();
    const QList<TAlarmSet *> editors = main.findChildren<TAlarmSet *>();
    ASSERT_EQ(editors.size(), 1);
    dialog = editors[0];
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(folder.read("Alarm.REc").size(), 0u);
    // Escape closes it; the alarm file is written whole, with the placement of the dialog.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(folder.read("Alarm.REc").size(), 13'050u);
    EXPECT_NE(folder.read("Horavox.ini").find("[AlarmSet]"), std::string::npos);
    EXPECT_TRUE(main.findChildren<QMessageBox *>().isEmpty());
}
