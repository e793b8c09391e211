// Return presses the focused button of a tool window and Escape closes it; other keys and controls
// keep theirs. A notice given to a screen reader is a notification child named with the text.
#include "platform/qt/ToolWindowKeys.h"
#include "platform/qt/AccessibleRole.h"

#include "tests/support/TestApplication.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Application
{
    Application() { testApplication(); }
};

struct Window : Application
{
    explicit Window(bool closeOnEscape = true)
    {
        button = new QToolButton(&widget);
        button->setFocusPolicy(Qt::StrongFocus);
        edit = new QLineEdit(&widget);
        edit->move(0, 30);
        ToolWindowKeys::install(&widget, closeOnEscape);
        widget.show();
        widget.activateWindow();
        QApplication::setActiveWindow(&widget);
    }
    QWidget widget;
    QToolButton *button;
    QLineEdit *edit;
};

TEST(ToolWindowKeys, ReturnAndEnterPressTheFocusedButtonOnly)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        Window w;
        QSignalSpy clicks(w.button, &QToolButton::clicked);
        w.button->setFocus();
        QTest::keyClick(w.button, key);
        EXPECT_TRUE(clicks.wait(1000));
        // In a text field Return stays the field's: no button is pressed, the window stays.
        clicks.clear();
        w.edit->setFocus();
        QTest::keyClick(w.edit, key);
        // A press shows at once (the button goes down and comes up a moment later): none began.
        EXPECT_FALSE(w.button->isDown());
        EXPECT_EQ(clicks.count(), 0);
        EXPECT_TRUE(w.widget.isVisible());
        // With a modifier it is not the rule's.
        w.button->setFocus();
        QTest::keyClick(w.button, key, Qt::ControlModifier);
        EXPECT_FALSE(w.button->isDown());
        EXPECT_EQ(clicks.count(), 0);
    }
}

TEST(ToolWindowKeys, EscapeClosesTheWindowFromAnyControlUnlessLeftToIt)
{
    Window closing;
    closing.edit->setFocus();
    QTest::keyClick(closing.edit, Qt::Key_Escape);
    EXPECT_FALSE(closing.widget.isVisible());

    Window keeping(false);
    keeping.button->setFocus();
    QTest::keyClick(keeping.button, Qt::Key_Escape);
    EXPECT_TRUE(keeping.widget.isVisible());
}

TEST(AccessibleRole, ANoticeIsANotificationNamedWithItsText)
{
    testApplication();
    QWidget window;
    AccessibleRole::set(&window, QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
    window.show();
    AccessibleRole::announce(&window, QStringLiteral("Link Display"));
    AccessibleRole::announce(&window, QStringLiteral("Link Program Options"));
    const QList<QWidget *> notices = window.findChildren<QWidget *>(QStringLiteral("ScreenReaderNotice"));
    ASSERT_EQ(notices.size(), 1);
    QAccessibleInterface *notice = QAccessible::queryAccessibleInterface(notices.front());
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(notice->text(QAccessible::Name), QStringLiteral("Link Program Options"));
    EXPECT_TRUE(notices.front()->isVisible());
    EXPECT_EQ(notices.front()->focusPolicy(), Qt::NoFocus);
}

} // namespace
