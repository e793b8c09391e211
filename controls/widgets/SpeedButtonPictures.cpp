// Each picture is 18 × 18 logical pixels in its own colours, its lines kept readable on the bar.
#include "controls/widgets/SpeedButtonPictures.h"

#include "common/Contrast.h"
#include "controls/widgets/ColorResolve.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A line colour that stands out from the bar's face.
struct Ink
{
    QColor face;
    QColor text;
    QColor operator()(const QColor &designed) const
    {
        return readableOn(designed, face, kGraphicsContrast, {text});
    }
};

void drawOptions(QPainter &p, const Ink &ink)
{
    // Three sliders.
    p.setPen(QPen(ink(QColor(60, 60, 60)), 1.5));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(3, 4.5 + i * 4.5), QPointF(15, 4.5 + i * 4.5));
    p.setPen(QPen(ink(QColor(30, 30, 30)), 1));
    p.setBrush(QColor(70, 120, 200));
    const qreal knobs[3] = {11, 6, 9};
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(knobs[i] - 1.5, 2.5 + i * 4.5, 3, 4), 1, 1);
}

void drawAlarms(QPainter &p, const Ink &ink)
{
    QPainterPath bell;
    bell.moveTo(9, 2.5);
    bell.cubicTo(4.5, 2.5, 4.5, 7, 4.5, 10);
    bell.lineTo(3, 13.5);
    bell.lineTo(15, 13.5);
    bell.lineTo(13.5, 10);
    bell.cubicTo(13.5, 7, 13.5, 2.5, 9, 2.5);
    p.setPen(QPen(ink(QColor(90, 60, 0)), 1));
    p.setBrush(QColor(235, 180, 40));
    p.drawPath(bell);
    p.setBrush(ink(QColor(90, 60, 0)));
    p.drawEllipse(QPointF(9, 15), 1.6, 1.6);
}

void drawCdPlayer(QPainter &p, const Ink &ink)
{
    QRadialGradient g(QPointF(9, 9), 7.5);
    g.setColorAt(0.0, QColor(250, 250, 255));
    g.setColorAt(0.6, QColor(190, 200, 230));
    g.setColorAt(1.0, QColor(150, 170, 210));
    p.setPen(QPen(ink(QColor(70, 70, 90)), 1));
    p.setBrush(g);
    p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
    p.setBrush(QColor(240, 240, 240));
    p.drawEllipse(QPointF(9, 9), 2, 2);
}

void drawTimers(QPainter &p, const Ink &ink)
{
    p.setPen(QPen(ink(QColor(60, 40, 20)), 1.2));
    p.drawLine(QPointF(4, 2.5), QPointF(14, 2.5));
    p.drawLine(QPointF(4, 15.5), QPointF(14, 15.5));
    QPainterPath glass;
    glass.moveTo(5, 3);
    glass.lineTo(13, 3);
    glass.lineTo(9.6, 9);
    glass.lineTo(13, 15);
    glass.lineTo(5, 15);
    glass.lineTo(8.4, 9);
    glass.closeSubpath();
    p.setPen(QPen(ink(QColor(60, 60, 60)), 1));
    p.setBrush(QColor(225, 235, 245));
    p.drawPath(glass);
    QPainterPath sand;
    sand.moveTo(6.5, 14.5);
    sand.lineTo(11.5, 14.5);
    sand.lineTo(9, 11.5);
    sand.closeSubpath();
    sand.moveTo(7, 4.5);
    sand.lineTo(11, 4.5);
    sand.lineTo(9, 7.5);
    sand.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 170, 60));
    p.drawPath(sand);
}

void drawCircle(QPainter &p, const Ink &ink, const QColor &fill)
{
    p.setPen(QPen(ink(fill.darker(150)), 1));
    p.setBrush(fill);
    p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
}

// The letters are drawn as lines rather than text: a bold face of the desktop's font is a font
// loaded for two tiny pictures (a font match and its fallbacks, a face opened) before the main
// window can show.
void drawInformation(QPainter &p, const Ink &ink)
{
    drawCircle(p, ink, QColor(40, 110, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(9, 5.3), 1.35, 1.35);
    p.drawRoundedRect(QRectF(7.9, 7.6, 2.2, 6.2), 0.5, 0.5);
}

void drawQuestion(QPainter &p, const Ink &ink)
{
    drawCircle(p, ink, QColor(40, 150, 80));
    QPainterPath hook;
    hook.moveTo(6.4, 6.9);
    hook.cubicTo(6.4, 3.9, 11.6, 3.9, 11.6, 6.7);
    hook.cubicTo(11.6, 8.6, 9, 8.6, 9, 10.6);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(9, 13.4), 1.25, 1.25);
}

void drawExit(QPainter &p, const Ink &ink)
{
    // A door with an arrow leaving it.
    p.setPen(QPen(ink(QColor(70, 50, 30)), 1));
    p.setBrush(QColor(170, 120, 70));
    p.drawRect(QRectF(3.5, 2.5, 7, 13));
    p.setBrush(QColor(70, 50, 30));
    p.drawEllipse(QPointF(9, 9.5), 0.8, 0.8);
    p.setPen(QPen(readableOn(QColor(200, 30, 30), ink.face, kGraphicsContrast, {QColor(255, 120, 120)}), 1.8,
                  Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(10.5, 9), QPointF(16, 9));
    p.drawLine(QPointF(13.5, 6.5), QPointF(16, 9));
    p.drawLine(QPointF(13.5, 11.5), QPointF(16, 9));
}

} // namespace

QIcon speedButtonPicture(SpeedPicture picture, qreal devicePixelRatio, const QPalette &palette)
{
    const Ink ink{palette.color(QPalette::Window), palette.color(QPalette::WindowText)};
    QPixmap pixmap(QSize(18, 18) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case SpeedPicture::Options:
        drawOptions(p, ink);
        break;
    case SpeedPicture::Alarms:
        drawAlarms(p, ink);
        break;
    case SpeedPicture::CdPlayer:
        drawCdPlayer(p, ink);
        break;
    case SpeedPicture::Timers:
        drawTimers(p, ink);
        break;
    case SpeedPicture::About:
        drawInformation(p, ink);
        break;
    case SpeedPicture::Help:
        drawQuestion(p, ink);
        break;
    case SpeedPicture::Exit:
        drawExit(p, ink);
        break;
    }
    p.end();
    return QIcon(pixmap);
}
