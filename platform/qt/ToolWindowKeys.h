// The keys every tool window (timers, CD player, help) answers as a dialog does: Return or Enter
// presses the focused button, Escape closes the window as its close button does.
#pragma once

#include <QObject>

class QWidget;

class ToolWindowKeys : public QObject
{
    Q_OBJECT

public:
    // The rule lives as long as the window. closeOnEscape false leaves Escape to the window.
    static void install(QWidget *window, bool closeOnEscape = true);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ToolWindowKeys(QWidget *window, bool closeOnEscape);

    QWidget *m_window;
    bool m_closeOnEscape;
};
