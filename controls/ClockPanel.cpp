// The panel paints its own frame pixel by pixel, because one Qt frame style cannot give the old
// desktop's combinations of outer bevel, border and inner bevel.
#include "controls/ClockPanel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Pixels around a text's box that glyphs may still touch (overhangs, kerning).
constexpr int kGlyphSlack = 3;

// One bevel of the given width: the top and left edges in one colour, the bottom and right in the other.
// r holds inclusive edges and shrinks by the width.
void frame3D(QPainter &p, QRect &r, const QColor &topLeft, const QColor &bottomRight, int width)
{
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
        p.setPen(topLeft);
        p.drawLine(left, bottom, left, top);
        p.drawLine(left, top, right - 1, top);
        p.setPen(bottomRight);
        p.drawLine(right, top, right, bottom);
        p.drawLine(right, bottom, left, bottom);
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

ClockPanel::ClockPanel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_color = QColor(192, 192, 192);
    m_fontColor = QColor(128, 0, 0);
    m_font = QFont(QStringLiteral("Times New Roman"));
    m_font.setBold(true);
}

void ClockPanel::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Only what changed is drawn again: with seconds shown this runs every second, and mostly one
    // digit changes.
    const QRect dirty = changedTextRect(m_text, text);
    m_text = text;
    update(dirty);
}

QRect ClockPanel::changedTextRect(const QString &before, const QString &after) const
{
    const QRect whole = textRect(after);
    if (before.isEmpty() || metrics().horizontalAdvance(before) != metrics().horizontalAdvance(after))
        return textRect(before).united(whole);
    // Same width, so the text stands in the same place: only the characters between the common
    // beginning and the common end are new.
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const int textLeft = textOrigin(after).x();
    const int left = textLeft + metrics().horizontalAdvance(after.left(prefix)) - kGlyphSlack;
    const int right = textLeft + metrics().horizontalAdvance(after.left(after.size() - suffix)) + kGlyphSlack;
    return QRect(QPoint(left, whole.top()), QPoint(right, whole.bottom())) & innerRect();
}

const QFontMetrics &ClockPanel::metrics() const
{
    if (!m_metrics) {
        m_drawFont = fontForHeight(m_fontHeight);
        m_metrics.emplace(m_drawFont);
    }
    return *m_metrics;
}

QPoint ClockPanel::textOrigin(const QString &text) const
{
    // Centred in the room inside the frame, the cell (ascent plus descent) centred vertically.
    const QRect inner = innerRect();
    const QFontMetrics &fm = metrics();
    const int x = inner.left() + (inner.width() - fm.horizontalAdvance(text)) / 2;
    const int y = inner.top() + (inner.height() - (fm.ascent() + fm.descent())) / 2 + fm.ascent();
    return QPoint(x, y);
}

QRect ClockPanel::innerRect() const
{
    int frame = m_borderWidth;
    if (m_outer != PanelBevel::None)
        frame += m_bevelWidth;
    if (m_inner != PanelBevel::None)
        frame += m_bevelWidth;
    return rect().adjusted(frame, frame, -frame, -frame);
}

QRect ClockPanel::textRect(const QString &text) const
{
    const QFontMetrics &fm = metrics();
    const QPoint origin = textOrigin(text);
    // Slack each side for glyphs that reach past their advance.
    const QRect box(origin.x(), origin.y() - fm.ascent(), fm.horizontalAdvance(text),
                    fm.ascent() + fm.descent());
    return box.adjusted(-kGlyphSlack, -kGlyphSlack, kGlyphSlack, kGlyphSlack) & innerRect();
}

void ClockPanel::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ClockPanel::setFontColor(const QColor &color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
}

void ClockPanel::setBevels(PanelBevel outer, PanelBevel inner)
{
    m_outer = outer;
    m_inner = inner;
    update();
}

void ClockPanel::setFrameWidths(int bevelWidth, int borderWidth)
{
    m_bevelWidth = std::max(bevelWidth, 0);
    m_borderWidth = std::max(borderWidth, 0);
    update();
}

void ClockPanel::setTextFont(const QFont &font)
{
    m_font = font;
    m_pixelSizeForCell.clear();
    m_metrics.reset();
    update();
}

QFont ClockPanel::fontForHeight(int height) const
{
    QFont f = m_font;
    if (height == 0)
        return f;
    if (height < 0) {
        // The em size is what Qt calls the pixel size.
        f.setPixelSize(-height);
        return f;
    }
    auto it = m_pixelSizeForCell.constFind(height);
    int pixelSize;
    if (it != m_pixelSizeForCell.constEnd()) {
        pixelSize = *it;
    } else {
        // The largest pixel size whose cell is not higher than asked; cells grow with the size.
        int low = 1, high = std::max(2, height * 2);
        pixelSize = 1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            f.setPixelSize(mid);
            const QFontMetrics fm(f);
            if (fm.ascent() + fm.descent() <= height) {
                pixelSize = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        m_pixelSizeForCell.insert(height, pixelSize);
    }
    f.setPixelSize(pixelSize);
    return f;
}

void ClockPanel::setFontHeight(int height)
{
    if (height == m_fontHeight)
        return;
    m_fontHeight = height;
    m_metrics.reset();
    update();
}

int ClockPanel::textWidth(const QString &text, int height) const
{
    return QFontMetrics(fontForHeight(height)).horizontalAdvance(text);
}

void ClockPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    QRect r = rect();
    p.fillRect(event->rect(), m_color);
    if (m_outer != PanelBevel::None) {
        const bool raised = m_outer == PanelBevel::Raised;
        frame3D(p, r, raised ? light : shadow, raised ? shadow : light, m_bevelWidth);
    }
    frame3D(p, r, m_color, m_color, m_borderWidth);
    if (m_inner != PanelBevel::None) {
        const bool raised = m_inner == PanelBevel::Raised;
        frame3D(p, r, raised ? light : shadow, raised ? shadow : light, m_bevelWidth);
    }
    p.setClipRect(r);
    metrics();
    p.setFont(m_drawFont);
    p.setPen(m_fontColor);
    p.drawText(textOrigin(m_text), m_text);
}

void ClockPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
