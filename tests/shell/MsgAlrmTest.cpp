// The message alarm window: its layout, its sound cycle, and closing with and without the beep.
#include "shell/msgalarm/Mymsgbox.h"
#include "tests/support/FakeSound.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

TEST(MsgAlrm, WindowAndControls)
{
    FakeSound sound;
    QPointer<TMsgAlrm> w = TMsgAlrm::open(sound, "Meeting at ten\nRoom 4", "/home/u/bell.wav");
    EXPECT_EQ(w->objectName(), "MsgAlrm");
    EXPECT_EQ(w->windowTitle(), "Message Alarm!");
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(253, 109));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));

    EXPECT_EQ(w->Memo1->geometry(), QRect(8, 6, 239, 73));
    EXPECT_TRUE(w->Memo1->isReadOnly());
    EXPECT_EQ(w->Memo1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w->Memo1->toPlainText(), "Meeting at ten\nRoom 4");
    for (QTextBlock b = w->Memo1->document()->begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(w->Memo1->palette().color(QPalette::Base), w->palette().color(QPalette::Button));

    EXPECT_EQ(w->OKBtn->geometry(), QRect(92, 81, 69, 27));
    EXPECT_EQ(w->OKBtn->text(), "OK");
    EXPECT_FALSE(w->OKBtn->icon().isNull());
    EXPECT_EQ(w->AlarmWav->text(), "/home/u/bell.wav");
    EXPECT_FALSE(w->AlarmWav->isVisibleTo(w));
    EXPECT_EQ(w->AlarmTime->text(), "AlarmTime");
    EXPECT_FALSE(w->AlarmTime->isVisibleTo(w));
    EXPECT_EQ(w->Timer1->interval(), 1000);
    EXPECT_TRUE(w->Timer1->isActive());
    delete w;
}

TEST(MsgAlrm, EachWindowHasItsOwnSoundCycle)
{
    FakeSound sound;
    QPointer<TMsgAlrm> first = TMsgAlrm::open(sound, "one", "/home/u/one.wav");
    QPointer<TMsgAlrm> second = TMsgAlrm::open(sound, "two", "NONE");
    for (int i = 0; i < 7; ++i)
        first->Timer1Timer();
    second->Timer1Timer();
    EXPECT_EQ(first->AlarmTime->text(), "53");
    EXPECT_EQ(second->AlarmTime->text(), "59");
    ASSERT_EQ(sound.calls.size(), 5u); // counters 60 to 56 of the first; the second is silent
    EXPECT_EQ(sound.calls[0].fileName, "/home/u/one.wav");
    EXPECT_EQ(sound.calls[0].flags, unsigned(Sound::SND_ASYNC | Sound::SND_NOSTOP));
    delete first;
    delete second;
}

TEST(MsgAlrm, TimerTicksEverySecond)
{
    FakeSound sound;
    QPointer<TMsgAlrm> w = TMsgAlrm::open(sound, "tick", "/home/u/bell.wav");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sound.calls.empty(); }, 2500));
    EXPECT_EQ(w->AlarmTime->text(), "59");
    delete w;
}

TEST(MsgAlrm, OkBeepsAndCloses_SystemMenuCloseDoesNotBeep)
{
    FakeSound sound;
    QPointer<TMsgAlrm> w = TMsgAlrm::open(sound, "Meeting", "NONE");
    QTest::mouseClick(w->OKBtn, Qt::LeftButton);
    EXPECT_EQ(sound.beeps, 1);
    processDeferredDeletes();
    EXPECT_TRUE(w.isNull());

    QPointer<TMsgAlrm> other = TMsgAlrm::open(sound, "Meeting", "NONE");
    other->close(); // what the window manager's Close does
    processDeferredDeletes();
    EXPECT_TRUE(other.isNull());
    EXPECT_EQ(sound.beeps, 1);

    QPointer<TMsgAlrm> keyed = TMsgAlrm::open(sound, "Meeting", "NONE");
    QTest::keyClick(keyed, Qt::Key_Return);
    EXPECT_EQ(sound.beeps, 2);
    processDeferredDeletes();
    EXPECT_TRUE(keyed.isNull());
}

// The application lives in main, so it goes before the toolkit's own statics at exit.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Message alarms of one minute: each a title bar's height down and right of the one before, the first
// (and one that would leave the screen) at the centre.
TEST(MsgAlrm, SeveralAtOnceCascadeAndStayOnTheScreen)
{
    FakeSound sound;
    QPointer<TMsgAlrm> first = TMsgAlrm::open(sound, "one", "NONE");
    const QPoint centre = first->pos();
    QPointer<TMsgAlrm> second = TMsgAlrm::open(sound, "two", "NONE");
    QPointer<TMsgAlrm> third = TMsgAlrm::open(sound, "three", "NONE");
    const int step = second->pos().x() - centre.x();
    EXPECT_GT(step, 10);
    EXPECT_EQ(second->pos(), centre + QPoint(step, step));
    EXPECT_EQ(third->pos(), centre + QPoint(2 * step, 2 * step));

    // Moved into the screen's corner: the next would leave the screen, so it opens at the centre.
    const QRect screen = third->screen()->availableGeometry();
    third->move(screen.bottomRight() -
                QPoint(third->frameGeometry().width(), third->frameGeometry().height()));
    QPointer<TMsgAlrm> fourth = TMsgAlrm::open(sound, "four", "NONE");
    EXPECT_EQ(fourth->pos(), centre);
    for (TMsgAlrm *w : {first.data(), second.data(), third.data(), fourth.data()})
        delete w;
    // None open: the centre again.
    QPointer<TMsgAlrm> later = TMsgAlrm::open(sound, "later", "NONE");
    EXPECT_EQ(later->pos(), centre);
    delete later;
}
