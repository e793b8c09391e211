// The focus frame of the clock panel and the analog face.
#include "controls/widgets/FocusMark.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace FocusMark {

int lineWidth(const QWidget &widget, qreal ratio)
{
    return std::max(1, int(std::lround(widget.logicalDpiY() / 96.0 * ratio)));
}

void paint(QPainter &painter, const QRect &r, int width)
{
    // The pen is centred on the path: the path runs half a line inside r.
    const qreal half = width / 2.0;
    const QRectF path = QRectF(r).adjusted(half, half, -half, -half);
    if (path.width() <= 0 || path.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(path);
    QPen dashes(Qt::black, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashes.setDashPattern({2, 2}); // in line widths
    painter.setPen(dashes);
    painter.drawRect(path);
    painter.restore();
}

} // namespace FocusMark
