// Help contexts: the nearest number from a control outwards, F1 in any window, and Help buttons.
#include "platform/help/HelpContext.h"
#include "platform/help/HelpWindow.h"
#include "tests/support/TestApplication.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(HelpContext, F1AndHelpButtonsOpenTheNearestTopic)
{
    testApplication();
    HelpContext::installF1(qApp);
    QWidget main;
    HelpContext::set(&main, 50);
    QDialog dialog(&main);
    HelpContext::set(&dialog, 26);
    auto *layout = new QVBoxLayout(&dialog);
    auto *own = new QLineEdit(&dialog);
    HelpContext::set(own, 30);
    auto *none = new QLineEdit(&dialog);
    auto *help = new QPushButton(QStringLiteral("Help"), &dialog);
    HelpContext::connectButton(help);
    layout->addWidget(own);
    layout->addWidget(none);
    layout->addWidget(help);
    EXPECT_EQ(HelpContext::nearest(own), 30);
    EXPECT_EQ(HelpContext::nearest(none), 26);
    EXPECT_EQ(HelpContext::nearest(&main), 50);
    EXPECT_EQ(HelpContext::nearest(nullptr), HelpContext::kContents);
    // A dialog without a number of its own does not hand F1 to the window that opened it.
    HelpContext::set(&dialog, 0);
    EXPECT_EQ(HelpContext::nearest(none), HelpContext::kContents);
    QWidget tool(&main, Qt::Tool);
    EXPECT_EQ(HelpContext::nearest(&tool), 50);
    HelpContext::set(&dialog, 26);

    dialog.setWindowModality(Qt::WindowModal);
    main.show();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    own->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return own->hasFocus(); }));
    QTest::keyClick(own, Qt::Key_F1);
    ASSERT_NE(HelpWindow::current(), nullptr);
    EXPECT_EQ(HelpWindow::current()->context(), 30);
    // The help window has no parent, so a window-modal dialog does not block it.
    EXPECT_EQ(HelpWindow::current()->parentWidget(), nullptr);
    none->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return none->hasFocus(); }));
    QTest::keyClick(none, Qt::Key_F1);
    EXPECT_EQ(HelpWindow::current()->context(), 26);
    help->click();
    EXPECT_EQ(HelpWindow::current()->context(), 26);
    delete HelpWindow::current();
}
