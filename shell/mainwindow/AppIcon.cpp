// A cream face ringed in navy, with navy hands at ten past ten (the classic clock pose) and a red hub.
// The shapes are listed once, in a 64-unit square, and both painted and written as SVG from the list,
// so the installed icon files are the icon the windows show.
#include "shell/mainwindow/AppIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QtMath>
#include <vector>

namespace {

struct Shape
{
    enum Kind { Disc, Stroke } kind;
    QPointF a;    // centre of a disc, start of a stroke
    QPointF b;    // end of a stroke
    qreal radius; // of a disc
    QColor fill;  // of a disc; invalid: none
    QColor line;  // outline of a disc, colour of a stroke; invalid: none
    qreal width;  // of the outline or the stroke
};

const QColor kNavy(0, 0, 128);

QPointF onDial(qreal angle, qreal length)
{
    return QPointF(32 + std::cos(angle) * length, 32 + std::sin(angle) * length);
}

std::vector<Shape> shapes()
{
    std::vector<Shape> list;
    list.push_back({Shape::Disc, {32, 32}, {}, 29, QColor(250, 250, 245), QColor(20, 30, 80), 3});
    for (int i = 0; i < 12; ++i) {
        const qreal r = i % 3 == 0 ? 2.6 : 1.5;
        list.push_back({Shape::Disc, onDial(i * M_PI / 6, 23), {}, r, kNavy, QColor(), 0});
    }
    list.push_back({Shape::Stroke, {32, 32}, onDial(-5 * M_PI / 6, 14), 0, QColor(), kNavy, 4.5});
    list.push_back({Shape::Stroke, {32, 32}, onDial(-M_PI / 6, 21), 0, QColor(), kNavy, 3.5});
    list.push_back({Shape::Disc, {32, 32}, {}, 3, QColor(200, 40, 40), QColor(), 0});
    return list;
}

QString number(qreal v)
{
    return QString::number(v, 'g', 6);
}

QString svgColour(const QColor &c)
{
    return c.isValid() ? c.name() : QStringLiteral("none");
}

} // namespace

QImage appIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    for (const Shape &s : shapes()) {
        p.setPen(s.line.isValid() ? QPen(s.line, s.width, Qt::SolidLine, Qt::RoundCap) : QPen(Qt::NoPen));
        p.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
        if (s.kind == Shape::Disc)
            p.drawEllipse(s.a, s.radius, s.radius);
        else
            p.drawLine(s.a, s.b);
    }
    return image;
}

QString appIconSvg()
{
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
                                 "viewBox=\"0 0 64 64\">\n");
    for (const Shape &s : shapes()) {
        if (s.kind == Shape::Disc) {
            svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"")
                       .arg(number(s.a.x()), number(s.a.y()), number(s.radius), svgColour(s.fill));
            if (s.line.isValid())
                svg +=
                    QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"").arg(s.line.name(), number(s.width));
        } else {
            svg += QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" "
                                  "stroke-width=\"%6\" stroke-linecap=\"round\"")
                       .arg(number(s.a.x()), number(s.a.y()), number(s.b.x()), number(s.b.y()), s.line.name(),
                            number(s.width));
        }
        svg += QStringLiteral("/>\n");
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

QIcon makeAppIcon()
{
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(appIconImage(size)));
    return icon;
}
