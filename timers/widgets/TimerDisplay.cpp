// The changed characters' box is found in the label's own layout: the text centred in the contents,
// each character where the advances of those before it put it.
#include "timers/widgets/TimerDisplay.h"

#include <QFontMetrics>

#include <algorithm>

TimerDisplay::TimerDisplay(QWidget *parent) : QLabel(parent) {}

QRect TimerDisplay::changedBox(const QString &from, const QString &to) const
{
    if (from == to)
        return {};
    const QRect all = rect();
    if (from.size() != to.size() || alignment() != Qt::AlignCenter)
        return all;
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(from);
    if (width != metrics.horizontalAdvance(to))
        return all;
    qsizetype first = 0;
    while (from[first] == to[first])
        ++first;
    qsizetype last = from.size() - 1;
    while (from[last] == to[last])
        --last;
    const QRect contents = contentsRect();
    const int left = contents.x() + (contents.width() - width) / 2;
    // A glyph's ink may reach a little beyond its advance on either side.
    const int reach = std::max(2, metrics.height() / 6);
    const int x0 = left + metrics.horizontalAdvance(from.left(first)) - reach;
    const int x1 = left + metrics.horizontalAdvance(from.left(last + 1)) + reach;
    return QRect(QPoint(x0, contents.top()), QPoint(x1, contents.bottom())).intersected(contents);
}

void TimerDisplay::showText(const QString &to)
{
    const QRect box = changedBox(text(), to);
    if (box.isEmpty())
        return;
    if (box == rect() || !isVisible()) {
        setText(to);
        return;
    }
    // The label repaints itself whole when its text is set; here only the box is.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(to);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    update(box);
}
