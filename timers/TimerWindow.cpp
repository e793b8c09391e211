// The common parts of the timer windows.
#include "timers/TimerWindow.h"

#include "platform/help/HelpContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// The description's help context, the same in both windows.
constexpr int kDescriptionHelp = 44;

} // namespace

TimerWindow::TimerWindow(Application &app, const QString &objectName, const QString &caption,
                         QSize clientSize)
    : QWidget(nullptr), m_app(app)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    // A single fixed border with the system menu and the minimize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setFixedSize(clientSize);
}

void TimerWindow::setHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(hint);
    widget->setAccessibleName(hint);
}

// The toggle decides whether the button is checkable. The picture is drawn for the window's pixel
// ratio at the time of this call.
QToolButton *TimerWindow::speedButton(QWidget *parent, const QString &name, TimerPicture picture,
                                      const QString &hint, const QRect &geometry, Toggle toggle)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoRaise(false);
    button->setCheckable(toggle == Toggle::Yes);
    // Tab focus alone means that a mouse click does not take the focus, so a field being typed in
    // keeps it and its leaving rule does not run.
    button->setFocusPolicy(Qt::TabFocus);
    button->setIcon(timerPicture(picture, devicePixelRatioF()));
    button->setIconSize(QSize(18, 18));
    setHint(button, hint);
    return button;
}

// Starts with "00:00:00", which stays until a derived window sets another text.
QLabel *TimerWindow::displayPanel(const QString &name, const QRect &geometry)
{
    auto *panel = new QLabel(QStringLiteral("00:00:00"), this);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    QFont digits(QStringLiteral("Arial"));
    digits.setPixelSize(27);
    panel->setFont(digits);
    return panel;
}

QLineEdit *TimerWindow::descriptionEdit(const QRect &geometry)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->setGeometry(geometry);
    edit->setFrame(false);
    setHint(edit, QStringLiteral("Description"));
    HelpContext::set(edit, kDescriptionHelp);
    return edit;
}

QTimer *TimerWindow::tickTimer()
{
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(1000);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

void TimerWindow::bringToFront()
{
    // show alone would leave a minimized window minimized, so that case needs showNormal. Neither
    // path runs FormShow again once the window has been shown.
    if (isMinimized())
        showNormal();
    else
        show();
    // Raising changes only the stacking order; activating asks for the keyboard focus as well.
    raise();
    activateWindow();
}
