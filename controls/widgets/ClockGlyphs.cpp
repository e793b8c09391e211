// The clock's glyph table: measured from Qt's own layout of texts that hold every pair of the clock's
// characters, then checked against a second such text in another order.
#include "controls/widgets/ClockGlyphs.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Pixels beyond where a glyph drawn with its pen on a whole pixel reaches that it may reach when its
// pen lies between two pixels.
constexpr int kInkSlack = 2;

// Where the glyph's pixels lie around its pen position on the baseline, found by drawing it: its
// outline box leaves out what the toolkit adds (a slant or a bold made from the regular face).
QRect inkOf(const QRawFont &font, quint32 glyph)
{
    const QRect box = font.boundingRect(glyph).toAlignedRect();
    const int margin = std::max(box.width(), box.height()) / 2 + 4;
    const QRect area = box.adjusted(-margin, -margin, margin, margin);
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawGlyphRun(-area.topLeft(), run);
    painter.end();
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != 0xFFFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom))
        .translated(area.topLeft())
        .adjusted(-kInkSlack, -kInkSlack, kInkSlack, kInkSlack);
}

// A sequence of 0..k-1 in which every ordered pair stands next to each other exactly once.
std::vector<int> everyPair(int k)
{
    std::vector<int> a(3, 0);
    std::vector<int> sequence;
    // The de Bruijn construction from Lyndon words, for words of two symbols.
    std::function<void(int, int)> build = [&](int t, int p) {
        if (t > 2) {
            if (2 % p == 0)
                sequence.insert(sequence.end(), a.begin() + 1, a.begin() + 1 + p);
            return;
        }
        a[t] = a[t - p];
        build(t + 1, p);
        for (int j = a[t - p] + 1; j < k; ++j) {
            a[t] = j;
            build(t + 1, t);
        }
    };
    build(1, 1);
    sequence.push_back(sequence.front()); // the pair that wraps round
    return sequence;
}

// A distance the text engine gave, back in its 1/64 pixels; false when it is not a whole number of them.
bool toFixed(qreal pixels, int &fixed)
{
    const qreal scaled = pixels * 64;
    fixed = static_cast<int>(std::lround(scaled));
    return std::abs(scaled - fixed) < 1e-6;
}

} // namespace

int GlyphLine::width() const
{
    return ((advance + 32) & -64) >> 6;
}

int ClockGlyphs::indexOf(QChar c)
{
    for (int i = 0; i < kCount; ++i) {
        if (c == QLatin1Char(kCharacters[i]))
            return i;
    }
    return -1;
}

ClockGlyphs::ClockGlyphs(const QFont &font) : m_raw(QRawFont::fromFont(font))
{
    if (!m_raw.isValid())
        return;
    const QString characters = QString::fromLatin1(kCharacters);
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(characters);
    if (glyphs.size() != kCount)
        return;
    const QFontMetricsF metrics(font);
    for (int i = 0; i < kCount; ++i) {
        if (glyphs[i] == 0 || !toFixed(metrics.horizontalAdvance(characters.at(i)), m_advance[i]))
            return;
        m_glyph[i] = glyphs[i];
        m_ink[i] = inkOf(m_raw, glyphs[i]);
    }
    const std::vector<int> order = everyPair(kCount);
    QString text, reversed;
    for (int i : order) {
        text += characters.at(i);
        reversed += characters.at(kCount - 1 - i);
    }
    m_usable = measurePairs(font, text, true) && measurePairs(font, reversed, false);
}

bool ClockGlyphs::measurePairs(const QFont &font, const QString &text, bool record)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || line.textLength() != text.size())
        return false;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // One run in the table's own font: no glyph came from a fallback font.
    if (runs.size() != 1 || runs.front().rawFont() != m_raw)
        return false;
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    if (glyphs.size() != text.size() || positions.size() != text.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int c = indexOf(text.at(i));
        if (glyphs[i] != m_glyph[c] || positions[i].y() != positions.front().y())
            return false;
        if (i + 1 == text.size())
            break;
        int step = 0;
        if (!toFixed(positions[i + 1].x() - positions[i].x(), step))
            return false;
        int &pair = m_pair[c][indexOf(text.at(i + 1))];
        if (record)
            pair = step;
        else if (pair != step)
            return false;
    }
    // The last glyph moves the pen on by its advance alone.
    int whole = 0, last = 0;
    return toFixed(line.horizontalAdvance(), whole) &&
           toFixed(positions.back().x() - positions.front().x(), last) &&
           whole - last == m_advance[indexOf(text.back())];
}

bool ClockGlyphs::layOut(const QString &text, GlyphLine &line) const
{
    if (!m_usable)
        return false;
    const qsizetype n = text.size();
    line.glyphs.resize(n);
    line.x.resize(n);
    int pen = 0;
    int previous = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const int c = indexOf(text.at(i));
        if (c < 0)
            return false;
        if (previous >= 0)
            pen += m_pair[previous][c];
        line.glyphs[i] = m_glyph[c];
        line.x[i] = pen;
        previous = c;
    }
    line.advance = previous >= 0 ? pen + m_advance[previous] : 0;
    return true;
}

QGlyphRun ClockGlyphs::run(const GlyphLine &line) const
{
    QList<QPointF> positions(line.x.size());
    for (qsizetype i = 0; i < line.x.size(); ++i)
        positions[i] = QPointF(line.x[i] / 64.0, 0);
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(line.glyphs);
    run.setPositions(positions);
    return run;
}

QRect ClockGlyphs::inkBox(quint32 glyph) const
{
    for (int i = 0; i < kCount; ++i) {
        if (m_glyph[i] == glyph)
            return m_ink[i];
    }
    return {};
}
