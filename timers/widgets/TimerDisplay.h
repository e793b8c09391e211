// The lowered panel that shows a timer's time or amount. A new second draws only the characters that
// changed: ten timers draw a digit or two each a second, not ten whole panels.
#pragma once

#include <QLabel>

class TimerDisplay : public QLabel
{
    Q_OBJECT

public:
    explicit TimerDisplay(QWidget *parent = nullptr);

    // The text shown from now on. Where the new text has the old one's length and width (digits of
    // one width), only the box of the characters that differ is repainted.
    void showText(const QString &text);
    // The part of the panel that showing `to` in place of `from` repaints; empty when none.
    QRect changedBox(const QString &from, const QString &to) const;
};
