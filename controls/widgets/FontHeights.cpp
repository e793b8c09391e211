// Each font the toolkit makes at a new size costs a font match (a few hundred microseconds, most of a
// start-up's font work): trial sizes are one such font set to each size instead, and only the size
// they point to, and the one above it, are made by the toolkit and measured exactly. (Widths are not
// taken from the trial fonts: with some fonts and hintings they differ from the toolkit's by several
// percent.)
#include "controls/widgets/FontHeights.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

// A cell is about this many times the pixel size in most fonts: the first font made is near the answer.
constexpr double kCellPerPixelSize = 1.15;

} // namespace

void FontHeights::setFont(const QFont &font)
{
    m_font = font;
    m_sizeForHeight.clear();
    m_cell.clear();
    m_reference = QRawFont();
    m_trials.clear();
    m_trialSizeForHeight.clear();
}

QFont FontHeights::fontFor(int height) const
{
    QFont f = m_font;
    if (height == 0)
        return f;
    // For a negative height the em size is what Qt calls the pixel size.
    f.setPixelSize(height < 0 ? -height : pixelSizeFor(height));
    return f;
}

int FontHeights::width(const QString &text, int height) const
{
    return QFontMetrics(fontFor(height)).horizontalAdvance(text);
}

int FontHeights::roughWidth(const QString &text, int height) const
{
    if (height <= 0)
        return width(text, height);
    const QRawFont &f = trial(trialPixelSizeFor(height));
    if (!f.isValid())
        return width(text, height);
    const QList<quint32> glyphs = f.glyphIndexesForString(text);
    qreal sum = 0;
    for (const QPointF &advance : f.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances))
        sum += advance.x();
    return static_cast<int>(std::lround(sum));
}

int FontHeights::cell(int pixelSize) const
{
    auto it = m_cell.constFind(pixelSize);
    if (it != m_cell.constEnd())
        return *it;
    QFont f = m_font;
    f.setPixelSize(pixelSize);
    const QFontMetrics fm(f);
    const int c = fm.ascent() + fm.descent();
    m_cell.insert(pixelSize, c);
    return c;
}

const QRawFont &FontHeights::trial(int pixelSize) const
{
    auto it = m_trials.find(pixelSize);
    if (it != m_trials.end())
        return *it;
    if (!m_reference.isValid()) {
        QFont f = m_font;
        f.setPixelSize(pixelSize);
        m_reference = QRawFont::fromFont(f);
    }
    QRawFont sized = m_reference;
    sized.setPixelSize(pixelSize);
    return *m_trials.insert(pixelSize, sized);
}

int FontHeights::trialCell(int pixelSize) const
{
    const QRawFont &f = trial(pixelSize);
    if (!f.isValid())
        return static_cast<int>(std::lround(pixelSize * kCellPerPixelSize));
    return static_cast<int>(std::lround(f.ascent())) + static_cast<int>(std::lround(f.descent()));
}

int FontHeights::trialPixelSizeFor(int height) const
{
    auto it = m_trialSizeForHeight.constFind(height);
    if (it != m_trialSizeForHeight.constEnd())
        return *it;
    const int limit = std::max(2, height * 2);
    int size = std::clamp(static_cast<int>(height / kCellPerPixelSize), 1, limit);
    while (size > 1 && trialCell(size) > height)
        --size;
    while (size < limit && trialCell(size + 1) <= height)
        ++size;
    m_trialSizeForHeight.insert(height, size);
    return size;
}

int FontHeights::pixelSizeFor(int height) const
{
    auto it = m_sizeForHeight.constFind(height);
    if (it != m_sizeForHeight.constEnd())
        return *it;
    // Cells grow with the size: the answer is the size whose cell fits and whose next one does not. The
    // trial fonts point to it; the toolkit's own fonts confirm it, or the search steps on from there.
    const int limit = std::max(2, height * 2);
    int size = trialPixelSizeFor(height);
    while (size > 1 && cell(size) > height)
        --size;
    if (cell(size) <= height) {
        while (size < limit && cell(size + 1) <= height)
            ++size;
    }
    m_sizeForHeight.insert(height, size);
    return size;
}
