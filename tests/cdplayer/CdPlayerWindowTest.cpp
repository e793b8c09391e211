// The CD player window and its editors on the offscreen platform, with the simulated drive: the layout,
// the device setting, the buttons, open-or-raise, the play list editor with its drops, the name editor.
#include "cdplayer/CdPlayer.h"
#include "cdplayer/widgets/Cdplay.h"
#include "cdplayer/widgets/DragListBox.h"
#include "cdplayer/widgets/Editname.h"
#include "cdplayer/widgets/MediaControl.h"
#include "cdplayer/widgets/Playl.h"
#include "controls/widgets/Ledgadgt.h"
#include "core/application/Application.h"
#include "platform/help/HelpContext.h"
#include "shell/windows/ProgramWindows.h"
#include "shell/windows/WindowContexts.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using Button = CdPlayerView::Button;

// Lines as the failure message shows them.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '"' << list.join(QStringLiteral("\", \"")).toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Windows closed with WA_DeleteOnClose only post a DeferredDelete event, and a plain
// processEvents() outside a running event loop does not carry it out. Sending that event type
// explicitly destroys the windows now, and processEvents() then handles whatever their destruction
// queued.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class CdPlayerWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        fakes.clock.set(encodeDateTime(2024, 5, 6, 9, 0, 0));
        fakes.cd.insertDisc(SimulatedCdDevice::disc({225, 225, 225, 225}));
    }
    void TearDown() override
    {
        delete m_player.data();
        processDeferredDeletes();
        m_app.reset();
    }
    Application &app()
    {
        if (!m_app) {
            m_app = std::make_unique<Application>(m_folder.path(), fakes.services());
            m_app->profile().load();
            m_app->setWindows(&windows);
        }
        return *m_app;
    }
    TCDPlayer &open()
    {
        m_player = new TCDPlayer(cdWindowContext(app(), windows));
        m_player->show();
        return *m_player;
    }
    static void click(TCDPlayer &w, Button b)
    {
        QTest::mouseClick(w.MediaPlayer1->button(b), Qt::LeftButton);
    }
    TPlayList &openPlayList(TCDPlayer &w)
    {
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        EXPECT_NE(w.playList(), nullptr);
        return *w.playList();
    }
    static QStringList lines(const QListWidget *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->item(i)->text();
        return out;
    }
    // A line dropped on the play list as a drag from one of the editor's lists delivers it.
    static void drop(TPlayList &editor, PlayListRules::Source from, QPoint at)
    {
        QMimeData data;
        data.setData(QStringLiteral("application/x-horavox-list-line"), QByteArray::number(int(from)));
        // The drop goes where the drag entered.
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor.PlayListBox->viewport(), &enter);
        QDropEvent event(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor.PlayListBox->viewport(), &event);
    }
    static QPoint lineCentre(const QListWidget *box, int row)
    {
        return box->visualItemRect(box->item(row)).center();
    }
    const TDiscRecord &disc() { return app().player().catalogue().CurrentDisc; }

    TempFolder m_folder;
    FakeServices fakes;
    FakeWindows windows;
    std::unique_ptr<Application> m_app;
    QPointer<TCDPlayer> m_player;
};

} // namespace

TEST_F(CdPlayerWindowTest, TheWindowAndItsControls)
{
    TCDPlayer &w = open();
    EXPECT_EQ(w.objectName(), "CDPlayer");
    EXPECT_EQ(w.windowTitle(), "CD Player");
    EXPECT_EQ(w.parentWidget(), nullptr);
    EXPECT_EQ(w.size(), QSize(301, 97));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Closing therefore destroys the window, which is why the tests call processDeferredDeletes()
    // after each close and then look at the application or the files instead.
    EXPECT_TRUE(w.testAttribute(Qt::WA_DeleteOnClose));

    EXPECT_EQ(w.TrackPos->size(), QSize(34, 30));
    EXPECT_EQ(w.SongPos->size(), QSize(45, 20));
    EXPECT_EQ(w.TrackPos->unlitColor(), 0x004000);
    EXPECT_EQ(w.TrackPos->caption(), "01");
    EXPECT_EQ(w.SongPos->caption(), "00:00");
    EXPECT_EQ(w.TrackPos->accessibleName(), "Track 01");
    EXPECT_EQ(w.SongPos->accessibleName(), "Time 00:00");
    EXPECT_EQ(w.Panel2->text(), "Loop");
    EXPECT_EQ(w.CDName->text(), "Unknown");
    EXPECT_EQ(w.CDTrack->text(), "Untitled 1");

    const std::vector<std::tuple<QPushButton *, QString, QString>> buttons{
        {w.Button1, "&Done", "Close CD Player"},
        {w.Button2, "&Play list", "Edit play list"},
        {w.ModeBtn, "&Mode", "Change CD mode"},
        {w.Button3, "&Help", ""},
    };
    for (const auto &[button, text, hint] : buttons) {
        EXPECT_EQ(button->text(), text);
        EXPECT_EQ(button->toolTip(), hint);
        // The ampersand only marks the shortcut letter, so a screen reader gets the text without
        // it: "&Play list" is announced as "Play list".
        EXPECT_EQ(button->accessibleName(), QString(text).remove('&'));
    }
    for (QWidget *c : {static_cast<QWidget *>(w.Button1), static_cast<QWidget *>(w.Button2),
                       static_cast<QWidget *>(w.ModeBtn), static_cast<QWidget *>(w.MediaPlayer1)})
        EXPECT_EQ(HelpContext::own(c), 47);
    for (Button b : MediaControl::kShown) {
        EXPECT_EQ(w.MediaPlayer1->button(b)->accessibleName(), MediaControl::name(b));
        EXPECT_EQ(w.MediaPlayer1->button(b)->toolTip(), "CD Navigator");
    }
    // Stopped: Play, Next, Prev and Eject; the Mode and Play list buttons.
    EXPECT_EQ(w.MediaPlayer1->enabledButtons(),
              1u << Button::Play | 1u << Button::Next | 1u << Button::Prev | 1u << Button::Eject);
    EXPECT_TRUE(w.ModeBtn->isEnabled());
    EXPECT_TRUE(w.Button2->isEnabled());
    // The timer runs once a second in the program. The other tests call its handler directly after
    // advancing the drive.
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(w.Timer2->interval(), 1000);

    // The Tab order: the transport, then Done, Play list, Mode, Help.
    std::vector<QWidget *> chain;
    // The focus chain is a ring, so the walk can go on until ten widgets are found. Widgets that
    // Tab does not stop at are left out, but disabled buttons stay in, because the focus policy
    // does not depend on being enabled. Entries 0 to 5 are the transport, and 6 to 9 the four push
    // buttons.
    for (QWidget *at = w.MediaPlayer1->button(Button::Play); chain.size() < 10; at = at->nextInFocusChain())
        if (at->focusPolicy() & Qt::TabFocus)
            chain.push_back(at);
    EXPECT_EQ(chain[1], w.MediaPlayer1->button(Button::Pause));
    EXPECT_EQ(chain[5], w.MediaPlayer1->button(Button::Eject));
    EXPECT_EQ(chain[6], w.Button1);
    EXPECT_EQ(chain[9], w.Button3);
}

TEST_F(CdPlayerWindowTest, TheDeviceSettingChoosesTheDriveAndIsNeverWritten)
{
    m_folder.write("Horavox.ini", "[CD]\nDevice=/media/tones/three.cue\n");
    app();
    // Changed while the clock runs: the player reads the file when it opens.
    m_folder.write("Horavox.ini", "[CD]\nDevice=/media/tones/four.cue\n");
    TCDPlayer &w = open();
    EXPECT_EQ(fakes.cd.openedNames(), std::vector<std::string>{"/media/tones/four.cue"});
    w.close();
    processDeferredDeletes();
    ASSERT_TRUE(app().SaveSettings(Application::Report::StandardError));
    EXPECT_NE(m_folder.read("Horavox.ini").find("[CD]\nDevice=/media/tones/four.cue\n"), std::string::npos);
    EXPECT_NE(m_folder.read("Horavox.ini").find("[CDPlayer]"), std::string::npos);
}

TEST_F(CdPlayerWindowTest, TheTransportButtonsAndTheModeButtonDriveThePlayer)
{
    TCDPlayer &w = open();
    click(w, Button::Next);
    EXPECT_EQ(w.TrackPos->caption(), "02");
    // Two steps lead from "Loop" to "Single". They come before Play because the Mode button is
    // disabled while the disc plays.
    QTest::mouseClick(w.ModeBtn, Qt::LeftButton);
    QTest::mouseClick(w.ModeBtn, Qt::LeftButton);
    EXPECT_EQ(w.Panel2->text(), "Single");
    EXPECT_EQ(w.Panel2->accessibleName(), "Single");
    click(w, Button::Play);
    EXPECT_TRUE(fakes.cd.sending());
    EXPECT_FALSE(w.ModeBtn->isEnabled());
    EXPECT_TRUE(w.MediaPlayer1->button(Button::Pause)->isEnabled());
    // Advancing the drive alone does not touch the display; the timer handler reads the new
    // position. The time is shown in whole seconds, so 1500 ms reads 00:01.
    fakes.cd.advance(std::chrono::milliseconds(1500));
    w.Timer2Timer();
    EXPECT_EQ(w.SongPos->caption(), "00:01");
    EXPECT_EQ(w.SongPos->accessibleName(), "Time 00:01");
    // The keyboard: Left and Right step along the enabled transport buttons.
    w.MediaPlayer1->button(Button::Pause)->setFocus();
    // The arrow key goes from Pause to Stop, and Space then presses the button that has the focus.
    // The single entry in plays() shows that stopping did not start the disc again.
    QTest::keyClick(w.MediaPlayer1->button(Button::Pause), Qt::Key_Right);
    EXPECT_EQ(w.focusWidget(), w.MediaPlayer1->button(Button::Stop));
    QTest::keyClick(w.focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(fakes.cd.sending());
    EXPECT_EQ(fakes.cd.plays().size(), 1u);
}

TEST_F(CdPlayerWindowTest, ClosingLeavesTheDiscPlayingAndTheRegisterOpensOrRaisesOnePlayer)
{
    ProgramWindows register_(app(), nullptr);
    register_.openCdPlayer();
    auto players = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<TCDPlayer *>(w) != nullptr;
        return n;
    };
    EXPECT_EQ(players(), 1);
    EXPECT_TRUE(app().cdPlayer().CDPlayerOpen);
    register_.openCdPlayer();
    EXPECT_EQ(players(), 1);
    TCDPlayer *w = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TCDPlayer *>(top))
            w = p;
    ASSERT_NE(w, nullptr);
    click(*w, Button::Play);
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    processDeferredDeletes();
    EXPECT_EQ(players(), 0);
    EXPECT_FALSE(app().cdPlayer().CDPlayerOpen);
    fakes.cd.advance(std::chrono::milliseconds(2000));
    EXPECT_TRUE(fakes.cd.sending());
    // Opened again, it shows the disc that plays.
    register_.openCdPlayer();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TCDPlayer *>(top))
            m_player = p;
    ASSERT_TRUE(m_player);
    EXPECT_EQ(m_player->Panel2->text(), "Loop");
    EXPECT_EQ(m_player->TrackPos->caption(), "01");
    EXPECT_EQ(m_player->SongPos->caption(), "00:02");
    EXPECT_FALSE(m_player->ModeBtn->isEnabled());
}

TEST_F(CdPlayerWindowTest, ThePlayListEditorBuildsTheListAndWritesItWhenItCloses)
{
    TCDPlayer &w = open();
    TPlayList &editor = openPlayList(w);
    EXPECT_EQ(editor.windowTitle(), "Play List");
    EXPECT_EQ(editor.size(), QSize(493, 240));
    EXPECT_EQ(editor.parentWidget(), &w);
    EXPECT_EQ(editor.windowModality(), Qt::WindowModal);
    EXPECT_EQ(HelpContext::own(&editor), 48);
    EXPECT_EQ(editor.Edit1->text(), "4");
    EXPECT_FALSE(editor.Edit1->isEnabled());
    EXPECT_EQ(lines(editor.TracksListBox),
              (QStringList{"Untitled 1", "Untitled 2", "Untitled 3", "Untitled 4"}));
    EXPECT_TRUE(lines(editor.PlayListBox).isEmpty());
    EXPECT_TRUE(app().player().PlayListOpen);

    // Add the selected lines, top to bottom; Add all; delete two adjacent lines.
    editor.TracksListBox->item(3)->setSelected(true);
    editor.TracksListBox->item(1)->setSelected(true);
    QTest::mouseClick(editor.Button1, Qt::LeftButton);
    QTest::mouseClick(editor.Button3, Qt::LeftButton);
    EXPECT_EQ(lines(editor.PlayListBox).size(), 6);
    editor.PlayListBox->clearSelection();
    editor.PlayListBox->item(1)->setSelected(true);
    editor.PlayListBox->item(2)->setSelected(true);
    QTest::mouseClick(editor.Button2, Qt::LeftButton);
    EXPECT_EQ(lines(editor.PlayListBox),
              (QStringList{"Untitled 2", "Untitled 2", "Untitled 3", "Untitled 4"}));

    // A track dropped on line 0 goes to the top, below the last line to the end.
    editor.TracksListBox->setCurrentRow(2);
    drop(editor, PlayListRules::Source::Tracks, lineCentre(editor.PlayListBox, 0));
    // Three pixels above the lower edge there is no line under the pointer, which means the end of
    // the list.
    drop(editor, PlayListRules::Source::Tracks, QPoint(20, editor.PlayListBox->viewport()->height() - 3));
    EXPECT_EQ(lines(editor.PlayListBox), (QStringList{"Untitled 3", "Untitled 2", "Untitled 2", "Untitled 3",
                                                      "Untitled 4", "Untitled 3"}));
    // A play-list line moves to the place of the line it is dropped on, not onto itself.
    editor.PlayListBox->setCurrentRow(4);
    drop(editor, PlayListRules::Source::PlayList, lineCentre(editor.PlayListBox, 4));
    drop(editor, PlayListRules::Source::PlayList, lineCentre(editor.PlayListBox, 0));
    EXPECT_EQ(lines(editor.PlayListBox), (QStringList{"Untitled 4", "Untitled 3", "Untitled 2", "Untitled 2",
                                                      "Untitled 3", "Untitled 3"}));
    // The keyboard's move: Ctrl+Down.
    editor.PlayListBox->setCurrentRow(0);
    QTest::keyClick(editor.PlayListBox, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(lines(editor.PlayListBox).mid(0, 2), (QStringList{"Untitled 3", "Untitled 4"}));

    QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
    processDeferredDeletes();
    EXPECT_EQ(w.playList(), nullptr);
    EXPECT_FALSE(app().player().PlayListOpen);
    // The record is on disk only after the editor has closed, so the file is read after the
    // deferred deletes.
    const std::vector<TDiscRecord> stored = readDiscRecords(m_folder.read("CDNames.REc"));
    ASSERT_EQ(stored.size(), 1u);
    std::vector<int> entries;
    for (int k = 0; k < 7; ++k)
        entries.push_back(stored[0].PlayListEntries[k]);
    EXPECT_EQ(entries, (std::vector<int>{2, 3, 1, 1, 2, 2, -1}));
}

TEST_F(CdPlayerWindowTest, TheDiscGoingAwayClosesTheEditorWhichSavesTheRecord)
{
    TCDPlayer &w = open();
    TPlayList &editor = openPlayList(w);
    QTest::mouseClick(editor.Button3, Qt::LeftButton);
    // One tick is enough for the window to notice the missing disc. The editor must write its list
    // to the record of the disc it was opened for, although that disc is no longer in the drive.
    fakes.cd.removeDisc();
    w.Timer2Timer();
    processDeferredDeletes();
    EXPECT_EQ(w.playList(), nullptr);
    EXPECT_FALSE(w.Button2->isEnabled());
    const std::vector<TDiscRecord> stored = readDiscRecords(m_folder.read("CDNames.REc"));
    ASSERT_EQ(stored.size(), 1u);
    // Add all stored tracks 0 to 3 in order, so the fourth entry is 3.
    EXPECT_EQ(int(stored[0].PlayListEntries[3]), 3);
}

TEST_F(CdPlayerWindowTest, TheNameEditorNamesTheDiscAndTheTracks)
{
    TCDPlayer &w = open();
    TPlayList &editor = openPlayList(w);
    QTest::mouseClick(editor.Button5, Qt::LeftButton);
    TEdit_Nam *names = editor.nameEditor();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->windowTitle(), "Edit Name");
    EXPECT_EQ(names->size(), QSize(295, 113));
    EXPECT_FALSE(names->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(names->Label1->text(), "CD Name");
    EXPECT_FALSE(names->PrevBtn->isVisible());
    EXPECT_EQ(names->EditBox->text(), "Unknown");
    // With the selection cleared first, the text can only be selected again by the focus event. It
    // is selected so that typing replaces "Unknown" instead of adding to it.
    names->EditBox->deselect();
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(names->EditBox, &focusIn);
    EXPECT_EQ(names->EditBox->selectedText(), "Unknown");
    QTest::keyClicks(names->EditBox, "Evening Tones");
    QTest::mouseClick(names->OKBtn, Qt::LeftButton);
    processDeferredDeletes();
    // OK has put the name into the current record in memory; the file is checked at the end, after
    // the editor has closed.
    EXPECT_EQ(disc().DiscName.str(), "Evening Tones");

    // The play list survives renaming its tracks.
    editor.TracksListBox->setCurrentRow(1);
    editor.TracksListBox->item(1)->setSelected(true);
    QTest::mouseClick(editor.Button1, Qt::LeftButton);
    QTest::mouseClick(editor.Button6, Qt::LeftButton);
    names = editor.nameEditor();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->Label1->text(), "Track 2 Name");
    EXPECT_TRUE(names->NextBtn->isVisible());
    QTest::keyClicks(names->EditBox, "Second");
    // Stepping to another track keeps what was typed: "Second" appears as track 2 in the list
    // below although OK is pressed on track 1.
    QTest::mouseClick(names->PrevBtn, Qt::LeftButton);
    EXPECT_EQ(names->Label1->text(), "Track 1 Name");
    // Typing past 50 bytes stops at the last whole character that fits.
    for (int i = 0; i < 30; ++i) {
        // QTest types ASCII only.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xe9)));
        QCoreApplication::sendEvent(names->EditBox, &press);
    }
    // This letter takes two bytes in UTF-8, so 25 of them fill the 50 bytes exactly and the last
    // five key presses add nothing.
    EXPECT_EQ(names->EditBox->text(), QString(25, QChar(0xe9)));
    QTest::mouseClick(names->OKBtn, Qt::LeftButton);
    processDeferredDeletes();
    EXPECT_EQ(lines(editor.TracksListBox).mid(0, 2), (QStringList{QString(25, QChar(0xe9)), "Second"}));
    // The play list refers to tracks by number, so the line shows the new name while its stored
    // entry remains 1, which is track 2.
    EXPECT_EQ(lines(editor.PlayListBox), QStringList{"Second"});
    QTest::keyClick(&editor, Qt::Key_Escape); // any close writes the record
    processDeferredDeletes();
    const std::vector<TDiscRecord> stored = readDiscRecords(m_folder.read("CDNames.REc"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].DiscName.str(), "Evening Tones");
    EXPECT_EQ(stored[0].TrackNames[1].str(), "Second");
    EXPECT_EQ(int(stored[0].PlayListEntries[0]), 1);
    EXPECT_EQ(w.CDName->text(), "Evening Tones");
}

TEST_F(CdPlayerWindowTest, ACatalogueThatCannotBeWrittenIsSaidOnce)
{
    // The limit is set before the player opens, so the catalogue cannot be written from the start.
    FileSizeLimit limit(100);
    TCDPlayer &w = open();
    for (int i = 0; i < 5; ++i) {
        fakes.cd.advance(std::chrono::milliseconds(1000));
        w.Timer2Timer();
    }
    // Five ticks pass with the failure in place, yet the message arrives once. The window goes on
    // working and still shows the disc.
    ASSERT_EQ(windows.errors.size(), 1u);
    EXPECT_NE(windows.errors[0].find("CDNames.REc could not be written"), std::string::npos);
    EXPECT_EQ(w.CDName->text(), "Unknown");
}

TEST_F(CdPlayerWindowTest, EjectOpensTheDoorAndAPlayerOpenedThenClosesItAgain)
{
    TCDPlayer &w = open();
    click(w, Button::Eject);
    // Two ticks bring the display to its state without a disc: track "00", no name, and no play
    // list to edit.
    w.Timer2Timer();
    w.Timer2Timer();
    EXPECT_FALSE(w.Button2->isEnabled());
    EXPECT_EQ(w.TrackPos->caption(), "00");
    EXPECT_EQ(w.CDName->text(), "");
    // The window closes with the door still open, and the drive keeps that state for the next
    // window.
    w.close();
    processDeferredDeletes();

    // A new window can reach the door before any disc is there.
    TCDPlayer &again = open();
    // Eject has to stay enabled without a disc, as it is the only button here that can close the
    // door.
    EXPECT_EQ(again.MediaPlayer1->enabledButtons(), 1u << Button::Eject);
    click(again, Button::Eject);
    again.Timer2Timer(); // the disc is read
    again.Timer2Timer(); // and identified
    EXPECT_EQ(again.CDName->text(), "Unknown");
    // The name is known one tick before this one; Play is checked only after a third.
    again.Timer2Timer();
    EXPECT_TRUE(again.MediaPlayer1->button(Button::Play)->isEnabled());
}
