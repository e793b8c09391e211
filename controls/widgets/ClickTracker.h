// A left-button click on a control that paints itself: pressed and released inside it; other buttons
// go on to the parent (its context menu, for one).
#pragma once

#include <QMouseEvent>
#include <QRect>

class ClickTracker
{
public:
    void press(QMouseEvent *event)
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->setAccepted(m_pressed);
    }
    // True when this release ends a click: the press was the left button and it ends inside `area`.
    bool release(QMouseEvent *event, const QRect &area)
    {
        const bool click =
            m_pressed && event->button() == Qt::LeftButton && area.contains(event->position().toPoint());
        event->setAccepted(event->button() == Qt::LeftButton);
        m_pressed = false;
        return click;
    }
    // True for a double click of the left button.
    static bool doubleClick(QMouseEvent *event)
    {
        event->setAccepted(event->button() == Qt::LeftButton);
        return event->button() == Qt::LeftButton;
    }

private:
    bool m_pressed = false;
};
