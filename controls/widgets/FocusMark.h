// The mark a control that draws itself shows while it has the keyboard focus.
#pragma once

#include <QRect>

class QPainter;
class QWidget;

namespace FocusMark {

// The mark's line width in the painter's pixels: one at 96 dpi, more as the fonts grow (the
// logical dpi of widget) and on screens with more pixels to the point (ratio).
int lineWidth(const QWidget &widget, qreal ratio = 1);

// A frame just inside r of alternating white and black dashes, so that it shows on any colour the
// control may be set to, light or dark.
void paint(QPainter &painter, const QRect &r, int width);

} // namespace FocusMark
