// A navy face with white hands at ten past ten, the classic clock pose.
#include "app/mainwindow/AppIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QtMath>

namespace {

QPixmap iconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(QPen(QColor(20, 30, 80), 3));
    p.setBrush(QColor(250, 250, 245));
    p.drawEllipse(QPointF(32, 32), 29, 29);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        p.drawEllipse(QPointF(32 + std::cos(a) * 23, 32 + std::sin(a) * 23), i % 3 == 0 ? 2.6 : 1.5,
                      i % 3 == 0 ? 2.6 : 1.5);
    }
    p.setPen(QPen(QColor(0, 0, 128), 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32),
               QPointF(32 + std::cos(-5 * M_PI / 6) * 14, 32 + std::sin(-5 * M_PI / 6) * 14));
    p.setPen(QPen(QColor(0, 0, 128), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32), QPointF(32 + std::cos(-M_PI / 6) * 21, 32 + std::sin(-M_PI / 6) * 21));
    p.setBrush(QColor(200, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(32, 32), 3, 3);
    return pixmap;
}

} // namespace

QIcon makeAppIcon()
{
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128})
        icon.addPixmap(iconPixmap(size));
    return icon;
}
