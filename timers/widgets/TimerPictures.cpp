// Each picture is drawn on an 18 × 18 grid with one accent colour.
#include "timers/widgets/TimerPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void drawMoney(QPainter &p)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(20, 120, 40));
    p.drawText(QRectF(0, 0, 18, 18), Qt::AlignCenter, QStringLiteral("$"));
}

void drawStart(QPainter &p)
{
    QPainterPath arrow;
    arrow.moveTo(5, 3);
    arrow.lineTo(15, 9);
    arrow.lineTo(5, 15);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 90, 30), 1));
    p.setBrush(QColor(60, 170, 70));
    p.drawPath(arrow);
}

void drawPause(QPainter &p)
{
    p.setPen(QPen(QColor(120, 80, 0), 1));
    p.setBrush(QColor(230, 170, 40));
    p.drawRect(QRectF(4.5, 3.5, 3.5, 11));
    p.drawRect(QRectF(10, 3.5, 3.5, 11));
}

void drawFinished(QPainter &p)
{
    // A chequered flag on its pole.
    p.setPen(QPen(QColor(60, 40, 20), 1.4));
    p.drawLine(QPointF(3.5, 2), QPointF(3.5, 16.5));
    const QRectF flag(4.5, 2.5, 11, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(flag);
    p.setBrush(QColor(20, 20, 20));
    const qreal cell = flag.width() / 4;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row + col) % 2 == 0)
                p.drawRect(QRectF(flag.left() + col * cell, flag.top() + row * flag.height() / 3, cell,
                                  flag.height() / 3));
    p.setPen(QPen(QColor(20, 20, 20), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(flag);
}

void drawWave(QPainter &p)
{
    // A note and a sound wave beside it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 160));
    p.drawEllipse(QPointF(5.5, 13.5), 2.6, 2);
    p.setPen(QPen(QColor(40, 60, 160), 1.4));
    p.drawLine(QPointF(7.8, 13.2), QPointF(7.8, 3));
    p.drawLine(QPointF(7.8, 3), QPointF(11, 5.5));
    p.setPen(QPen(QColor(200, 80, 30), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 6, 5, 7), -60 * 16, 120 * 16);
    p.drawArc(QRectF(9, 3.5, 8, 12), -60 * 16, 120 * 16);
}

QPixmap canvas(qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(18, 18) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

template <typename Draw> QPixmap drawn(qreal devicePixelRatio, Draw draw)
{
    QPixmap pixmap = canvas(devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return pixmap;
}

} // namespace

QIcon timerPicture(TimerPicture picture, qreal devicePixelRatio)
{
    QIcon icon;
    switch (picture) {
    case TimerPicture::Money:
        icon.addPixmap(drawn(devicePixelRatio, drawMoney));
        break;
    case TimerPicture::RunPause:
        icon.addPixmap(drawn(devicePixelRatio, drawStart), QIcon::Normal, QIcon::Off);
        icon.addPixmap(drawn(devicePixelRatio, drawPause), QIcon::Normal, QIcon::On);
        break;
    case TimerPicture::Finished:
        icon.addPixmap(drawn(devicePixelRatio, drawFinished));
        break;
    case TimerPicture::Wave:
        icon.addPixmap(drawn(devicePixelRatio, drawWave));
        break;
    }
    return icon;
}
