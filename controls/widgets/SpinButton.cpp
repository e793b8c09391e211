// The arrows take no focus: the fields they step have the arrow keys for the keyboard.
#include "controls/widgets/SpinButton.h"

#include <QToolButton>

namespace {

QToolButton *arrow(QWidget *parent, Qt::ArrowType type, const QString &name, const QString &spoken)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    // Read out by a screen reader (which finds the arrows, though Tab does not).
    button->setAccessibleName(spoken);
    button->setAutoRaise(true);
    button->setArrowType(type);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TSpinButton::TSpinButton(QWidget *parent)
    : QWidget(parent), m_up(arrow(this, Qt::UpArrow, QStringLiteral("UpButton"), QStringLiteral("Up"))),
      m_down(arrow(this, Qt::DownArrow, QStringLiteral("DownButton"), QStringLiteral("Down")))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, &TSpinButton::upClick);
    connect(m_down, &QToolButton::clicked, this, &TSpinButton::downClick);
}

void TSpinButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
