// Paints part of a widget straight into its window's backing store and sends it to the screen.
#include "controls/widgets/PaintNow.h"

#include <QBackingStore>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace {

// 32-bit pixels that read the same in both formats: an RGB32 pixel always carries an opaque alpha.
bool sameLayout(QImage::Format picture, QImage::Format store)
{
    return picture == store ||
           (picture == QImage::Format_RGB32 &&
            (store == QImage::Format_ARGB32 || store == QImage::Format_ARGB32_Premultiplied));
}

// What a painter with the source composition would put there, without setting one up: a painter's
// begin, clip and end cost more than the few hundred pixels a second changes.
void copyRects(QImage &store, const QImage &picture, const QRegion &shown, QPoint offset)
{
    const int bytesPerPixel = picture.depth() / 8;
    for (const QRect &area : shown) {
        const QRect r = area & picture.rect() & store.rect().translated(-offset);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::memcpy(store.scanLine(y + offset.y()) + (r.left() + offset.x()) * bytesPerPixel,
                        picture.constScanLine(y) + r.left() * bytesPerPixel,
                        size_t(r.width()) * bytesPerPixel);
        }
    }
}

bool putRegion(QWidget *widget, const QRegion &region,
               const std::function<void(QPaintDevice &, const QRegion &, QPoint)> &draw)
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
    draw(*store->paintDevice(), shown, offset);
    store->endPaint();
    store->flush(inWindow, handle);
    return true;
}

// A painter on the backing store in the widget's coordinates, clipped to what shows of it.
void paintOn(QPaintDevice &device, const QRegion &shown, QPoint offset,
             const std::function<void(QPainter &)> &paint)
{
    QPainter painter(&device);
    painter.translate(offset);
    painter.setClipRegion(shown);
    paint(painter);
}

} // namespace

namespace PaintNow {

bool paint(QWidget *widget, const QRegion &region, const std::function<void(QPainter &)> &paint)
{
    return putRegion(widget, region, [&](QPaintDevice &device, const QRegion &shown, QPoint offset) {
        paintOn(device, shown, offset, paint);
    });
}

bool copy(QWidget *widget, const QRegion &region, const QImage &picture)
{
    return putRegion(widget, region, [&](QPaintDevice &device, const QRegion &shown, QPoint offset) {
        if (device.devType() == QInternal::Image && picture.depth() == 32 &&
            sameLayout(picture.format(), static_cast<QImage &>(device).format())) {
            copyRects(static_cast<QImage &>(device), picture, shown, offset);
            return;
        }
        paintOn(device, shown, offset, [&](QPainter &painter) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect &r : shown)
                painter.drawImage(r.topLeft(), picture, r);
        });
    });
}

} // namespace PaintNow
