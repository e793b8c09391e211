// The balloon's input watch over the application's event filter.
#include "controls/widgets/BalloonHook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <utility>

BalloonHook::BalloonHook(std::function<void()> cancel, QObject *parent)
    : QObject(parent), m_cancel(std::move(cancel))
{}

BalloonHook::~BalloonHook()
{
    remove();
}

void BalloonHook::install()
{
    m_firstMove = false;
    if (m_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    // A click on a window manager's frame never reaches the program under X; the change of the active
    // window that follows it does.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_focusChange = connect(gui, &QGuiApplication::focusWindowChanged, this, &BalloonHook::cancel);
    m_installed = true;
}

void BalloonHook::remove()
{
    if (!m_installed)
        return;
    m_installed = false;
    disconnect(m_focusChange);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void BalloonHook::cancel()
{
    if (m_installed && m_cancel)
        m_cancel();
}

bool BalloonHook::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        // One move from the window system reaches the top-level window first and then, again, the
        // widget under the pointer: only the first of those counts.
        if (!event->spontaneous() || !watched->isWindowType())
            break;
        if (!m_firstMove)
            m_firstMove = true;
        else
            cancel();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        cancel();
        break;
    case QEvent::Leave:
        if (event->spontaneous() && watched->isWindowType())
            cancel();
        break;
    default:
        break;
    }
    return false;
}
