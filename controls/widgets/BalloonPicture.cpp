// The balloon's picture, built the way the old drawing calls built it: filled outlines without smoothing,
// and the shadow as raster operations of the screen beneath with a checkerboard brush.
#include "controls/widgets/BalloonPicture.h"

#include <QBitmap>
#include <QBrush>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace {

constexpr int kCornerEllipse = 20;
constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

// The old calls' boxes leave out their right and bottom edges; an outlined Qt box takes them in.
QRect outlinedBox(const BalloonRect &r)
{
    return QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
}

QImage shadowPattern()
{
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, shadowPatternBlack(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
    }
    return pattern;
}

QImage shapeMask(BalloonSize size, const BalloonShapeGeometry &g, const BalloonStyle &style, bool withShadow)
{
    QImage mask(size.width, size.height, QImage::Format_RGB32);
    if (mask.isNull())
        return mask;
    mask.fill(Qt::white);
    QPainter p(&mask);
    drawBalloonShape(p, g, style.shape, 0, Qt::black, Qt::black);
    if (withShadow && style.shadowDepth > 0)
        drawBalloonShape(p, g, style.shape, style.shadowDepth, Qt::black, Qt::black);
    return mask;
}

} // namespace

void drawBalloonShape(QPainter &painter, const BalloonShapeGeometry &geometry, TBalloonShape shape, int d,
                      const QColor &fill, const QColor &outline)
{
    const BalloonShapeGeometry g = movedBy(geometry, d);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(QBrush(fill));
    QPen pen(outline);
    pen.setWidth(0);
    painter.setPen(pen);
    if (shape == bsRectangle)
        painter.drawRect(outlinedBox(g.body));
    else
        painter.drawRoundedRect(outlinedBox(g.body), kCornerEllipse / 2, kCornerEllipse / 2,
                                Qt::AbsoluteSize);
    QPolygon pointer;
    for (const BalloonPoint &pt : g.pointer)
        pointer << QPoint(pt.x, pt.y);
    painter.drawPolygon(pointer);
    // Without a pen the old call filled one pixel less on the right and at the bottom.
    painter.fillRect(outlinedBox(g.join), fill);
    painter.restore();
}

QRegion balloonRegion(BalloonSize size, TBalloonPosition corner, const BalloonStyle &style, bool withShadow)
{
    const QImage mask =
        shapeMask(size, balloonShapeGeometry(size, style.shadowDepth, corner), style, withShadow);
    if (mask.isNull())
        return {};
    // Black pixels become set bits of the bitmap, and set bits the region.
    return QRegion(QBitmap::fromImage(mask, Qt::MonoOnly | Qt::ThresholdDither));
}

QImage composeBalloon(const QImage &beneath, BalloonSize size, TBalloonPosition corner,
                      const BalloonStyle &style, const BalloonColors &colors, const QFont &font,
                      const QString &text)
{
    const BalloonShapeGeometry g = balloonShapeGeometry(size, style.shadowDepth, corner);
    const bool grabbed = !beneath.isNull();
    QImage picture(size.width, size.height,
                   grabbed ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    if (grabbed) {
        QPainter copy(&picture);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(QRect(0, 0, size.width, size.height), beneath);
    } else {
        picture.fill(Qt::transparent);
    }

    if (grabbed && style.shadowDepth > 0) {
        // Every other pixel of what lies beneath goes black...
        QImage shadow = picture.copy();
        const QImage mask = shapeMask(size, g, style, true);
        if (shadow.isNull() || mask.isNull())
            return {};
        {
            QPainter p(&shadow);
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            p.fillRect(shadow.rect(), QBrush(shadowPattern()));
            // ...but only under the balloon and its shadow: white elsewhere...
            p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
            p.drawImage(0, 0, mask);
        }
        // ...so that this leaves the rest of the picture as it was.
        QPainter p(&picture);
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(0, 0, shadow);
    }

    QPainter p(&picture);
    drawBalloonShape(p, g, style.shape, 0, colors.fill, colors.outline);
    p.setFont(font);
    p.setPen(colors.text);
    const QRect textBox(g.text.left, g.text.top, g.text.right - g.text.left, g.text.bottom - g.text.top);
    p.drawText(textBox, kTextFlags, text);
    return picture;
}

BalloonSize measureBalloonText(const QFont &font, const QString &text, int wrapWidth)
{
    // A word wider than the wrap width keeps its own width, as the old measuring call did.
    const QRect r = QFontMetrics(font).boundingRect(QRect(0, 0, wrapWidth, 0x3FFFFFFF), kTextFlags, text);
    return {r.width(), r.height()};
}
