// Paints part of a widget straight into its window's backing store and sends it to the screen.
#include "controls/PaintNow.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace PaintNow {

bool paint(QWidget *widget, const QRegion &region, const std::function<void(QPainter &)> &paint)
{
    QWidget *top = widget->window();
    QWindow *handle = top->windowHandle();
    QBackingStore *store = top->backingStore();
    if (!handle || !handle->isExposed() || !store || !store->paintDevice() ||
        store->paintDevice()->devicePixelRatioF() != 1)
        return false;
    // Only what shows of the widget: a sibling lying over it keeps its pixels.
    const QRegion shown = region & widget->visibleRegion();
    if (shown.isEmpty())
        return true;
    const QPoint offset = widget->mapTo(top, QPoint(0, 0));
    const QRegion inWindow = shown.translated(offset);
    store->beginPaint(inWindow);
    {
        QPainter painter(store->paintDevice());
        painter.translate(offset);
        painter.setClipRegion(shown);
        paint(painter);
    }
    store->endPaint();
    store->flush(inWindow, handle);
    return true;
}

} // namespace PaintNow
