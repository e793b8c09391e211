// The panel paints its own frame pixel by pixel, because one Qt frame style cannot give the old
// desktop's combinations of outer bevel, border and inner bevel. The clock's texts are drawn from a
// glyph table made once per font size, so a new second costs no text layout: only the glyphs that
// changed are drawn again, and at once, without a round through the event loop.
#include "controls/widgets/ClockPanel.h"

#include "controls/widgets/FocusMark.h"
#include "controls/widgets/PaintNow.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Pixels around a text's box that glyphs may still touch (overhangs, kerning).
constexpr int kGlyphSlack = 3;

// One bevel of the given width: the top and left edges in one colour, the bottom and right in the other.
// r holds inclusive edges and shrinks by the width. Without a painter only r shrinks.
void frame3D(QPainter *p, QRect &r, const QColor &topLeft, const QColor &bottomRight, int width)
{
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        if (p) {
            const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
            p->setPen(topLeft);
            p->drawLine(left, bottom, left, top);
            p->drawLine(left, top, right - 1, top);
            p->setPen(bottomRight);
            p->drawLine(right, top, right, bottom);
            p->drawLine(right, bottom, left, bottom);
        }
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

ClockPanel::ClockPanel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_color = QColor(192, 192, 192);
    m_fontColor = QColor(128, 0, 0);
    QFont font(QStringLiteral("Times New Roman"));
    font.setBold(true);
    m_heights.setFont(font);
}

void ClockPanel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (!m_place || !isVisible()) {
        // Nothing of the old text is on the screen to compare with: the next paint draws it whole.
        m_place.reset();
        update();
        return;
    }
    TextPlace before = std::move(*m_place);
    m_place = placeOf(text);
    const QRect dirty = changedRect(before, *m_place);
    // Drawn now rather than at the next turn of the event loop: one wake-up a second, not two; and
    // straight to the screen, the glyphs that changed being all there is to draw.
    if (!dirty.isEmpty() && !coveredByChild(dirty) &&
        !PaintNow::paint(this, dirty, [&](QPainter &p) { paintPanel(p, dirty); }))
        repaint(dirty);
}

QRect ClockPanel::glyphRect(const TextPlace &place, qsizetype i) const
{
    const int x = place.origin.x() + (place.line.x[i] >> 6);
    // One more pixel on the right for a glyph that starts between two pixels.
    return glyphs().inkBox(place.line.glyphs[i]).translated(x, place.origin.y()).adjusted(0, 0, 1, 0);
}

QRect ClockPanel::changedRect(const TextPlace &before, const TextPlace &after) const
{
    if (!before.byGlyphs || !after.byGlyphs)
        return textRect(before).united(textRect(after));
    // A glyph that stays, in the same place, needs no drawing; the others are drawn where they were
    // and where they are now.
    QRect dirty;
    const qsizetype n = std::max(before.line.glyphs.size(), after.line.glyphs.size());
    for (qsizetype i = 0; i < n; ++i) {
        const bool inBefore = i < before.line.glyphs.size(), inAfter = i < after.line.glyphs.size();
        if (inBefore && inAfter && before.line.glyphs[i] == after.line.glyphs[i] &&
            before.origin.x() * 64 + before.line.x[i] == after.origin.x() * 64 + after.line.x[i] &&
            before.origin.y() == after.origin.y())
            continue;
        if (inBefore)
            dirty |= glyphRect(before, i);
        if (inAfter)
            dirty |= glyphRect(after, i);
    }
    return dirty & innerRect();
}

bool ClockPanel::coveredByChild(const QRect &r) const
{
    // The analog clock lies over the whole panel while it is shown.
    for (QObject *child : children()) {
        const auto *w = qobject_cast<QWidget *>(child);
        if (w && w->isVisible() && w->testAttribute(Qt::WA_OpaquePaintEvent) && w->geometry().contains(r))
            return true;
    }
    return false;
}

void ClockPanel::prepareFont() const
{
    if (m_metrics)
        return;
    m_drawFont = m_heights.fontFor(m_fontHeight);
    m_metrics.emplace(m_drawFont);
    m_ascent = m_metrics->ascent();
    m_descent = m_metrics->descent();
}

const ClockGlyphs &ClockPanel::glyphs() const
{
    if (!m_glyphs) {
        prepareFont();
        m_glyphs.emplace(m_drawFont);
    }
    return *m_glyphs;
}

QFont ClockPanel::drawFont() const
{
    prepareFont();
    return m_drawFont;
}

ClockPanel::TextPlace ClockPanel::placeOf(const QString &text) const
{
    prepareFont();
    TextPlace place;
    place.byGlyphs = glyphs().layOut(text, place.line);
    place.width = place.byGlyphs ? place.line.width() : m_metrics->horizontalAdvance(text);
    if (place.byGlyphs)
        place.run = glyphs().run(place.line);
    // Centred in the room inside the frame, the cell (ascent plus descent) centred vertically.
    const QRect inner = innerRect();
    place.origin = QPoint(inner.left() + (inner.width() - place.width) / 2,
                          inner.top() + (inner.height() - (m_ascent + m_descent)) / 2 + m_ascent);
    return place;
}

const ClockPanel::TextPlace &ClockPanel::place() const
{
    if (!m_place)
        m_place = placeOf(m_text);
    return *m_place;
}

void ClockPanel::textMoved()
{
    m_place.reset();
    update();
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

QRect ClockPanel::textRect(const TextPlace &place) const
{
    // Slack each side for glyphs that reach past their advance.
    QRect box(place.origin.x(), place.origin.y() - m_ascent, place.width, m_ascent + m_descent);
    box.adjust(-kGlyphSlack, -kGlyphSlack, kGlyphSlack, kGlyphSlack);
    if (place.byGlyphs) {
        for (qsizetype i = 0; i < place.line.glyphs.size(); ++i)
            box |= glyphRect(place, i);
    }
    return box & innerRect();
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
    textMoved();
}

void ClockPanel::setFrameWidths(int bevelWidth, int borderWidth)
{
    m_bevelWidth = std::max(bevelWidth, 0);
    m_borderWidth = std::max(borderWidth, 0);
    textMoved();
}

void ClockPanel::setTextFont(const QFont &font)
{
    m_heights.setFont(font);
    m_metrics.reset();
    m_glyphs.reset();
    textMoved();
}

void ClockPanel::setFontHeight(int height)
{
    if (height == m_fontHeight)
        return;
    m_fontHeight = height;
    m_metrics.reset();
    m_glyphs.reset();
    textMoved();
}

int ClockPanel::textWidth(const QString &text, int height) const
{
    if (height == m_fontHeight) {
        // The width at the present height, measured every minute, comes from the glyph table.
        GlyphLine line;
        if (glyphs().layOut(text, line))
            return line.width();
        return m_metrics->horizontalAdvance(text);
    }
    return m_heights.width(text, height);
}

int ClockPanel::roughTextWidth(const QString &text, int height) const
{
    if (height == m_fontHeight)
        return textWidth(text, height);
    return m_heights.roughWidth(text, height);
}

void ClockPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    paintPanel(p, event->rect());
}

void ClockPanel::paintPanel(QPainter &p, const QRect &dirty) const
{
    p.fillRect(dirty, m_color);
    QRect r = rect();
    QRect inside = r;
    frame3D(nullptr, inside, {}, {}, m_outer != PanelBevel::None ? m_bevelWidth : 0);
    frame3D(nullptr, inside, {}, {}, m_borderWidth);
    frame3D(nullptr, inside, {}, {}, m_inner != PanelBevel::None ? m_bevelWidth : 0);
    // A paint of only the text (every second) leaves the frame as it is.
    QPainter *framePainter = inside.contains(dirty) ? nullptr : &p;
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    if (m_outer != PanelBevel::None) {
        const bool raised = m_outer == PanelBevel::Raised;
        frame3D(framePainter, r, raised ? light : shadow, raised ? shadow : light, m_bevelWidth);
    }
    frame3D(framePainter, r, m_color, m_color, m_borderWidth);
    if (m_inner != PanelBevel::None) {
        const bool raised = m_inner == PanelBevel::Raised;
        frame3D(framePainter, r, raised ? light : shadow, raised ? shadow : light, m_bevelWidth);
    }
    // Within the clip the painter came with: outside what is painted now the glyphs are on the screen.
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(m_fontColor);
    const TextPlace &text = place();
    if (text.byGlyphs) {
        // Only the glyphs that reach into the paint: of the others nothing would be left after clipping.
        QList<quint32> glyphs;
        QList<QPointF> positions;
        const QList<QPointF> all = text.run.positions();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (glyphRect(text, i).intersects(dirty)) {
                glyphs.append(text.line.glyphs[i]);
                positions.append(all[i]);
            }
        }
        if (glyphs.size() == all.size()) {
            p.drawGlyphRun(text.origin, text.run);
        } else if (!glyphs.isEmpty()) {
            QGlyphRun part = text.run;
            part.setGlyphIndexes(glyphs);
            part.setPositions(positions);
            p.drawGlyphRun(text.origin, part);
        }
    } else {
        p.setFont(m_drawFont);
        p.drawText(text.origin, m_text);
    }
    // Over the text, so that a second's glyphs drawn again leave the mark whole.
    if (hasFocus())
        FocusMark::paint(p, r.adjusted(1, 1, -1, -1), FocusMark::lineWidth(*this));
}

void ClockPanel::resizeEvent(QResizeEvent *event)
{
    m_place.reset();
    QWidget::resizeEvent(event);
}

void ClockPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
