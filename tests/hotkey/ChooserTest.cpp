// The hot-key chooser on Qt's offscreen platform with a fake engine: setting a code, capturing keys and
// clicks, the keys it leaves alone without a mouse, shortcuts it keeps from the window, the grabs
// it lifts while focused; and the X11 engine where there is no X server.
#include "hotkey/AnnounceTimeHotKey.h"
#include "hotkey/EInstallMacro.h"
#include "hotkey/widgets/WMacro.h"
#include "hotkey/x11/XcbMacroEngine.h"
#include "tests/support/FakeMacroEngine.h"
#include "tests/support/TestApplication.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A dialog with the chooser between two other controls, as the options dialog has it.
class Chooser : public ::testing::Test
{
protected:
    void make(MousePresence mouse = MousePresence::Present)
    {
        testApplication();
        engine.mouse = mouse == MousePresence::Present;
        dialog = std::make_unique<QDialog>();
        auto *layout = new QVBoxLayout(dialog.get());
        before = new QLineEdit(dialog.get());
        chooser = new TMacroKeyComboBox(engine, dialog.get());
        after = new QLineEdit(dialog.get());
        layout->addWidget(before);
        layout->addWidget(chooser);
        layout->addWidget(after);
        auto *action = new QAction(dialog.get());
        action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_O));
        QObject::connect(action, &QAction::triggered, [this] { ++shortcutRuns; });
        dialog->addAction(action);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        chooser->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return chooser->hasFocus(); }));
    }

    void TearDown() override { dialog.reset(); }

    // A code that is not in the list gives -1, which is also Qt's index for no selection, so
    // currentIndex() can be compared with it even for a key the engine refuses.
    int indexOf(KeyCode code) const { return engine.possibleKeyIndex(code); }

    // Declared before the dialog, so it is destroyed after it: the chooser is built on this engine
    // and gives the grabs back when it goes away.
    FakeMacroEngine engine;
    std::unique_ptr<QDialog> dialog;
    QLineEdit *before = nullptr;
    TMacroKeyComboBox *chooser = nullptr;
    QLineEdit *after = nullptr;
    int shortcutRuns = 0;
};

} // namespace

TEST_F(Chooser, SettingAKnownCodeShowsAndSelectsItAndAnUnknownOneChangesNothing)
{
    make();
    EXPECT_EQ(chooser->keyCode(), 0);
    EXPECT_FALSE(chooser->accessibleName().isEmpty());
    QSignalSpy changes(chooser, &TMacroKeyComboBox::keyCodeChanged);
    // 852 is 0x354: 0x54 is 'T', and 0x300 is Ctrl (0x100) with Alt (0x200).
    chooser->setKeyCode(852);
    EXPECT_EQ(chooser->keyCode(), 852);
    EXPECT_EQ(chooser->keyText(), "Ctrl+Alt+T");
    EXPECT_EQ(chooser->count(), engine.possibleKeyCount());
    EXPECT_EQ(chooser->currentIndex(), indexOf(852));
    EXPECT_EQ(chooser->currentText(), "Ctrl+Alt+T");
    EXPECT_EQ(changes.count(), 1);
    // Codes the engine does not accept, and 0, leave everything as it was.
    for (const KeyCode code : {KeyCode('T'), KeyCode(0x1B), KeyCode(0)}) {
        chooser->setKeyCode(code);
        EXPECT_EQ(chooser->keyCode(), 852);
        EXPECT_EQ(chooser->keyText(), "Ctrl+Alt+T");
    }
    // Still one signal: refused codes emit nothing.
    EXPECT_EQ(changes.count(), 1);
    // The list is filled once, in the engine's order.
    chooser->showPopup();
    chooser->hidePopup();
    EXPECT_EQ(chooser->count(), engine.possibleKeyCount());
    EXPECT_EQ(chooser->itemText(0), QString::fromStdString(engine.keyName(engine.possibleKey(0))));
    EXPECT_EQ(chooser->itemText(indexOf(634)), "Alt+F11");
}

TEST_F(Chooser, AStoredKeyTheEngineDoesNotKnowLeavesItEmpty)
{
    make();
    // The bare letter is refused because setKeyCode takes only codes the engine accepts. Pressing
    // a key is looser, as the Insert case in the next test shows.
    chooser->setKeyCode('T');
    EXPECT_EQ(chooser->keyCode(), 0);
    EXPECT_TRUE(chooser->keyText().isEmpty());
    EXPECT_EQ(chooser->currentIndex(), -1);
}

TEST_F(Chooser, PressedKeysBecomeTheCode)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        KeyCode code;
        const char *name;
    };
    // Qt reports the key after Shift has been applied, so Key_Exclam has to be turned back into
    // the digit: 0x31 with Ctrl and Shift (0x500) is 0x0531. The keypad flag likewise makes the 5
    // a 0x65 and not a 0x35.
    const Case cases[] = {
        {Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, 852, "Ctrl+Alt+T"},
        {Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 0x0531, "Ctrl+Shift+1"},
        {Qt::Key_5, Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier, 0x0365, "Ctrl+Alt+Num 5"},
        {Qt::Key_F11, Qt::AltModifier, 634, "Alt+F11"},
        {Qt::Key_Insert, Qt::NoModifier, 0x2D, "Insert"}, // not accepted: shown, nothing selected
        {Qt::Key_Down, Qt::AltModifier, 552, "Alt+Down"}, // with a mouse, not the list
    };
    make();
    for (const Case &c : cases) {
        QSignalSpy changes(chooser, &TMacroKeyComboBox::keyCodeChanged);
        QTest::keyClick(chooser, c.key, c.modifiers);
        EXPECT_EQ(chooser->keyCode(), c.code) << c.name;
        EXPECT_EQ(chooser->keyText(), c.name);
        EXPECT_EQ(chooser->currentIndex(), indexOf(c.code)) << c.name;
        EXPECT_EQ(changes.count(), 1) << c.name;
        EXPECT_TRUE(chooser->hasFocus()) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
    }
    EXPECT_EQ(chooser->count(), engine.possibleKeyCount());
}

TEST_F(Chooser, AModifierAloneIsNeverTaken)
{
    make();
    chooser->setKeyCode(852);
    QSignalSpy changes(chooser, &TMacroKeyComboBox::keyCodeChanged);
    QTest::keyClick(chooser, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(chooser, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(chooser, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(chooser->keyCode(), 852);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(Chooser, AltAndALetterIsTheChoosersNotTheWindowsShortcut)
{
    make();
    // Qt tries the window's shortcuts before it delivers a key press, so the chooser must claim
    // Alt+O first or the action would run.
    QTest::keyClick(chooser, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(chooser->keyCode(), Key::make('O', Key::kAlt));
    EXPECT_EQ(shortcutRuns, 0);
    // Elsewhere in the window the shortcut works.
    after->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return after->hasFocus(); }));
    QTest::keyClick(after, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(shortcutRuns, 1);
}

TEST_F(Chooser, WithoutAMouseTheKeyboardStillMovesOnAndThroughTheList)
{
    make(MousePresence::Absent);
    EXPECT_EQ(chooser->mousePresence(), MousePresence::Absent);
    chooser->setKeyCode(852);
    const int index = indexOf(852);
    QTest::keyClick(chooser, Qt::Key_Down);
    EXPECT_EQ(chooser->keyCode(), engine.possibleKey(index + 1)) << "Down picks the next entry";
    QTest::keyClick(chooser, Qt::Key_Up);
    EXPECT_EQ(chooser->keyCode(), 852);
    QTest::keyClick(chooser, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooser->view()->isVisible(); })) << "Alt+Down opens the list";
    chooser->hidePopup();
    EXPECT_EQ(chooser->keyCode(), 852);
    QTest::keyClick(chooser, Qt::Key_Tab);
    EXPECT_EQ(chooser->keyCode(), 852);
    EXPECT_TRUE(after->hasFocus());
    chooser->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->hasFocus(); }));
    // Qt reports Shift+Tab as Key_Backtab, which the chooser must leave alone as well.
    QTest::keyClick(chooser, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
    // Other keys are taken as with a mouse.
    chooser->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->hasFocus(); }));
    // Ctrl makes the arrow an ordinary key to capture: 0x26 + 0x100 = 0x0126.
    QTest::keyClick(chooser, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(chooser->keyCode(), Key::make(Key::VK_UP, Key::kCtrl));
}

TEST_F(Chooser, RightAndModifiedLeftClicksAreKeysAndAPlainClickOpensTheList)
{
    make();
    QTest::mouseClick(chooser, Qt::RightButton);
    EXPECT_EQ(chooser->keyCode(), 2);
    EXPECT_EQ(chooser->keyText(), "Right Button");
    EXPECT_EQ(chooser->currentIndex(), indexOf(2));
    QTest::mouseClick(chooser, Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(chooser->keyCode(), Key::make(Key::VK_MBUTTON, Key::kCtrl | Key::kAlt));
    QTest::mouseClick(chooser, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(chooser->keyCode(), Key::make(Key::VK_LBUTTON, Key::kShift));
    EXPECT_FALSE(chooser->view()->isVisible());

    QTest::mouseClick(chooser, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooser->view()->isVisible(); }));
    // Opening the list keeps the last captured code, 0x0401, until an entry is picked.
    EXPECT_EQ(chooser->keyCode(), Key::make(Key::VK_LBUTTON, Key::kShift));
    // Picking an entry chooses its code.
    const int index = indexOf(634);
    chooser->view()->setCurrentIndex(chooser->model()->index(index, 0));
    QTest::keyClick(chooser->view(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chooser->view()->isVisible(); }));
    EXPECT_EQ(chooser->keyCode(), 634);
    EXPECT_EQ(chooser->keyText(), "Alt+F11");
}

TEST_F(Chooser, TheProgramsHotKeysAreLetGoWhileItHasTheFocus)
{
    make();
    // make() has already focused the chooser, so the hot key is installed while the grabs are
    // lifted, and press() reaches nothing until the focus moves away.
    TMacroSet set(engine);
    set.InstallHook();
    int spoken = 0;
    set.InstallMacro(852, set.ScrapMacro(), "Announce Time", [&] { ++spoken; });
    EXPECT_EQ(engine.lifted, 1);
    EXPECT_EQ(engine.press(852), 0);
    after->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return after->hasFocus(); }));
    EXPECT_EQ(engine.lifted, 0);
    EXPECT_EQ(engine.press(852), 1);
    chooser->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->hasFocus(); }));
    EXPECT_EQ(engine.lifted, 1);
    // Opening its own list keeps them lifted; closing the dialog gives them back.
    chooser->showPopup();
    // The count stays at 1: showing the popup is neither a second lift nor a restore.
    EXPECT_EQ(engine.lifted, 1);
    chooser->hidePopup();
    // Destroys the chooser while it still has the focus; the grabs must come back all the same.
    // The second reset() in TearDown does nothing on the empty pointer.
    dialog.reset();
    EXPECT_EQ(engine.lifted, 0);
    EXPECT_EQ(engine.press(852), 1);
    EXPECT_EQ(spoken, 2);
}

TEST(XcbMacroEngineWithoutX, InstallingAndRegisteringDoNothingAndRaiseNothing)
{
    testApplication(); // the offscreen platform: no X connection
    XcbMacroEngine engine;
    EXPECT_FALSE(engine.hotKeysAvailable());
    EXPECT_FALSE(engine.mousePresent());
    TMacroSet set(engine);
    EXPECT_TRUE(set.InstallHook());
    struct
    {
        bool UseHotKey = true;
        KeyCode HotKey = 852;
    } pair;
    EXPECT_NO_THROW(AnnounceTimeHotKey::registerKey(set, pair, [] {}));
    EXPECT_NO_THROW(AnnounceTimeHotKey::rearm(set, pair, [] {}));
    engine.liftGrabs();
    engine.restoreGrabs();
    set.UninstallHook();
    // A key no engine accepts is still refused.
    set.InstallHook();
    EXPECT_THROW(set.InstallMacro('T', set.ScrapMacro(), "Announce Time", [] {}), EInstallMacro);
}

TEST_F(Chooser, WithAMouseTabAndShiftTabStillLeaveIt)
{
    make(MousePresence::Present);
    chooser->setKeyCode(852);
    // Tab is left alone with a mouse too, unlike Alt+Down, which is captured in that case.
    QTest::keyClick(chooser, Qt::Key_Tab);
    EXPECT_EQ(chooser->keyCode(), 852);
    EXPECT_TRUE(QTest::qWaitFor([&] { return after->hasFocus(); }));
    chooser->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->hasFocus(); }));
    QTest::keyClick(chooser, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }));
    EXPECT_EQ(chooser->keyCode(), 852);
}
