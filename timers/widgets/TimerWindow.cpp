// The common parts of the timer windows.
#include "timers/widgets/TimerWindow.h"

#include "platform/help/HelpContext.h"
#include "platform/qt/AccessibleRole.h"
#include "platform/qt/ToolWindowKeys.h"
#include "timers/widgets/BeatTimer.h"

#include "controls/widgets/SpeedButtonPictures.h"
#include "platform/help/HelpTopics.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TimerWindow::TimerWindow(const TimerContext &context, const QString &objectName, const QString &caption,
                         QSize clientSize, int helpContext)
    : QWidget(nullptr), m_context(context)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    // A single fixed border with the system menu and the minimize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setFixedSize(m_design.size(clientSize.width(), clientSize.height()));
    // The design's 11-pixel font, grown alike.
    QFont designFont = font();
    designFont.setPixelSize(m_design(11));
    setFont(designFont);
    HelpContext::set(this, helpContext);
    AccessibleRole::set(this, QAccessible::Window);
    // Escape is the "Finished" button: the window closes, and a running timer ends with it.
    ToolWindowKeys::install(this);

    SpeedButton3 = speedButton(this, QStringLiteral("SpeedButton3"), TimerPicture::Finished,
                               QStringLiteral("Finished"), QRect(136, 43, 23, 22));
    connect(SpeedButton3, &QToolButton::clicked, this, &TimerWindow::SpeedButton3Click);
    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setGeometry(m_design.rect(160, 43, 23, 22));
    SpeedButton4->setFocusPolicy(Qt::TabFocus);
    // The same picture as the main window's Help button.
    SpeedButton4->setIcon(speedButtonPicture(SpeedPicture::Help, devicePixelRatioF(), palette()));
    SpeedButton4->setIconSize(QSize(18, 18));
    setHint(SpeedButton4, QStringLiteral("Help"));
    HelpContext::set(SpeedButton4, helpContext);
    HelpContext::connectButton(SpeedButton4);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(m_design.rect(4, clientSize.height() - 17, 178, 15));
    Edit1->setFrame(false);
    setHint(Edit1, QStringLiteral("Description"));
    HelpContext::set(Edit1, HelpTopics::kTimerDescriptionHelp);

    Timer1 = new BeatTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
}

void TimerWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TimerWindow::SpeedButton3Click()
{
    close();
}

void TimerWindow::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    QWidget::closeEvent(event);
}

void TimerWindow::setHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(hint);
    widget->setAccessibleName(hint);
    // A box that is typed into is read out as its text field as well.
    if (auto *box = qobject_cast<QComboBox *>(widget); box && box->lineEdit())
        box->lineEdit()->setAccessibleName(hint);
}

QToolButton *TimerWindow::speedButton(QWidget *parent, const QString &name, TimerPicture picture,
                                      const QString &hint, const QRect &geometry, Toggle toggle)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(m_design.rect(geometry));
    button->setAutoRaise(false);
    button->setCheckable(toggle == Toggle::Yes);
    button->setFocusPolicy(Qt::TabFocus);
    button->setIcon(timerPicture(picture, devicePixelRatioF()));
    button->setIconSize(QSize(18, 18));
    setHint(button, hint);
    return button;
}

TimerDisplay *TimerWindow::displayPanel(const QString &name, const QRect &geometry)
{
    auto *panel = new TimerDisplay(this);
    panel->setText(QStringLiteral("00:00:00"));
    panel->setObjectName(name);
    panel->setGeometry(m_design.rect(geometry));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    QFont digits(QStringLiteral("Arial"));
    digits.setPixelSize(m_design(27));
    panel->setFont(digits);
    return panel;
}

void TimerWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}
