// Return and Escape in tool windows. The keys reach the window once the focused control has passed
// them on: a button does not take Return, a text field hands it on after its own use of it.
#include "platform/qt/ToolWindowKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

ToolWindowKeys::ToolWindowKeys(QWidget *window, bool closeOnEscape)
    : QObject(window), m_window(window), m_closeOnEscape(closeOnEscape)
{}

void ToolWindowKeys::install(QWidget *window, bool closeOnEscape)
{
    window->installEventFilter(new ToolWindowKeys(window, closeOnEscape));
}

bool ToolWindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (button && button->window() == m_window && button->isEnabled() && button->isVisible()) {
            button->animateClick();
            return true;
        }
        return false;
    }
    if (key->key() == Qt::Key_Escape && m_closeOnEscape) {
        m_window->close();
        return true;
    }
    return false;
}
