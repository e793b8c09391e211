// Draws a balloon hint off-screen: the body and pointer, the dithered shadow over the screen beneath, the
// text.
#pragma once

#include "controls/BalloonGeometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>

class QPainter;

struct BalloonColors
{
    QColor fill;    // the hint colour
    QColor outline; // the colour of window frames
    QColor text;
};

// The shape, drawn d pixels right and down, filled and outlined in the colours given.
void drawBalloonShape(QPainter &painter, const BalloonShapeGeometry &geometry, TBalloonShape shape, int d,
                      const QColor &fill, const QColor &outline);

// Where the balloon covers the screen: its shape, and with a shadow the shape again ShadowDepth pixels
// right and down.
QRegion balloonRegion(BalloonSize size, TBalloonPosition corner, const BalloonStyle &style, bool withShadow);

// The whole window's picture. beneath is what the screen shows under the window; when it is null (nothing
// could be grabbed) there is no shadow and the parts outside the shape are left transparent.
// A picture that cannot be made is returned null.
QImage composeBalloon(const QImage &beneath, BalloonSize size, TBalloonPosition corner,
                      const BalloonStyle &style, const BalloonColors &colors, const QFont &font,
                      const QString &text);

// The text's extent when wrapped to wrapWidth, as the balloon measures it.
BalloonSize measureBalloonText(const QFont &font, const QString &text, int wrapWidth);
