// Paints part of a widget straight into its window's backing store and sends it to the screen.
#pragma once

#include <QRegion>

#include <functional>

class QImage;
class QPainter;
class QWidget;

namespace PaintNow {

// Paints `region` of `widget` (widget coordinates) with `paint`, which gets a painter in the widget's
// coordinates clipped to what shows of the region, and flushes it to the screen: what a repaint of the
// region would put there, without the repaint's walk through the window's widgets. For a control that
// changes a few pixels every second. Returns false, having painted nothing, where that cannot be done
// (the window is not on the screen, or its backing store has more pixels to the point); the caller
// then repaints as usual.
bool paint(QWidget *widget, const QRegion &region, const std::function<void(QPainter &)> &paint);

// The same for a control whose whole picture is ready in `picture` (widget coordinates, one pixel to
// the point): the region's pixels are copied into the backing store as they are, where its image has
// the picture's layout, and drawn with a painter (source over nothing) where it has not.
bool copy(QWidget *widget, const QRegion &region, const QImage &picture);

} // namespace PaintNow
