// The LED read-out widgets: they keep the settings and paint the plan the layout gives them.
#include "controls/widgets/Ledgadgt.h"

#include "controls/widgets/ColorResolve.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMaxCaption = 255;

int to16Bit(int v)
{
    return std::clamp(v, -32768, 32767);
}

QColor fromRgbValue(TColor c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

} // namespace

TLEDGadget::TLEDGadget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(m_autoSize);
}

void TLEDGadget::setColor(TColor &member, TColor c)
{
    if (c == member)
        return;
    member = c;
    update();
}

void TLEDGadget::setBackColor(TColor c)
{
    setColor(m_backColor, c);
}

void TLEDGadget::setLitColor(TColor c)
{
    setColor(m_litColor, c);
}

void TLEDGadget::setUnlitColor(TColor c)
{
    setColor(m_unlitColor, c);
}

void TLEDGadget::setDrawMode(TLEDDrawMode mode)
{
    if (mode == m_drawMode)
        return;
    m_drawMode = mode;
    autoSize();
}

void TLEDGadget::setSegmentSize(int size)
{
    size = std::clamp(size, kMinSegmentSize, kMaxSegmentSize);
    if (size == m_segmentSize)
        return;
    m_segmentSize = size;
    autoSize();
}

void TLEDGadget::setDrawOnScreen(bool onScreen)
{
    m_drawOnScreen = onScreen;
    update();
}

void TLEDGadget::setColumns(int columns)
{
    columns = to16Bit(columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    autoSize();
}

void TLEDGadget::setRows(int rows)
{
    rows = to16Bit(rows);
    if (rows == m_rows)
        return;
    m_rows = rows;
    autoSize();
}

void TLEDGadget::setCaption(const QString &caption)
{
    const QList<uint> ucs4 = caption.toUcs4();
    std::u32string text(ucs4.begin(), ucs4.begin() + std::min<qsizetype>(ucs4.size(), kMaxCaption));
    const QString kept = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
    if (kept == m_caption)
        return;
    m_caption = kept;
    m_text = std::move(text);
    // Callers rely on seeing the new read-out before they go on.
    repaint();
}

QSize TLEDGadget::sizeHint() const
{
    return m_autoSize;
}

void TLEDGadget::autoSize()
{
    const LedSize s = ledAutoSize(m_drawMode, m_segmentSize, m_columns, m_rows);
    m_autoSize = QSize(s.width, s.height);
    resize(m_autoSize);
    updateGeometry();
    update();
}

void TLEDGadget::render(QPainter &painter) const
{
    const QPalette &pal = palette();
    LedRenderInput in;
    in.caption = m_text;
    in.columns = m_columns;
    in.rows = m_rows;
    in.drawMode = m_drawMode;
    in.segmentSize = m_segmentSize;
    in.backRgb = colorToRgbValue(m_backColor, pal);
    in.litRgb = colorToRgbValue(m_litColor, pal);
    in.unlitRgb = colorToRgbValue(m_unlitColor, pal);
    in.width = width();
    in.height = height();
    const LedRenderPlan plan = planLedRender(in);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), fromRgbValue(in.backRgb));
    const LedGeometry &g = plan.geometry;
    if (!g.lines)
        painter.setPen(Qt::NoPen);
    for (const LedSegmentDraw &s : plan.segments) {
        const QColor colour = fromRgbValue(s.rgb);
        if (g.lines) {
            // A one-pixel line stops short of its end point; wider ones have round ends.
            painter.setPen(
                QPen(colour, g.penWidth, Qt::SolidLine, g.penWidth == 1 ? Qt::FlatCap : Qt::RoundCap));
            painter.drawLine(s.points[0].x, s.points[0].y, s.points[1].x, s.points[1].y);
        } else {
            QPoint points[6];
            const int n = static_cast<int>(std::min<std::size_t>(s.points.size(), 6));
            for (int i = 0; i < n; ++i)
                points[i] =
                    QPoint(s.points[static_cast<std::size_t>(i)].x, s.points[static_cast<std::size_t>(i)].y);
            painter.setBrush(colour);
            painter.drawPolygon(points, n);
        }
    }
}

void TLEDGadget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_drawOnScreen) {
        // Off-screen first, then one copy; straight on the screen when there is no room for the picture.
        QImage image(size(), QImage::Format_RGB32);
        if (!image.isNull()) {
            {
                QPainter offscreen(&image);
                render(offscreen);
            }
            painter.drawImage(0, 0, image);
            return;
        }
    }
    render(painter);
}

void TLEDGadget::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void TLEDGadget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect()))
        emit clicked();
}

void TLEDGadget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (ClickTracker::doubleClick(event))
        emit doubleClicked();
}

TLEDLabel::TLEDLabel(QWidget *parent) : TLEDGadget(parent) {}
