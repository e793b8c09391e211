// FontHeights: a font at a height as font heights were given on the old desktop (a positive height is
// the character cell, ascent plus descent, in pixels), found with few of the toolkit's own fonts made.
#pragma once

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>

class FontHeights
{
public:
    void setFont(const QFont &font);
    const QFont &font() const { return m_font; }

    // The font at that height: for a positive height the largest pixel size (up to twice the height)
    // whose cell is not higher, or 1 when none is; for a negative one, -n, the pixel size n; at 0 the
    // font as it is.
    QFont fontFor(int height) const;
    // The width of text in the font at that height, as QFontMetrics measures it.
    int width(const QString &text, int height) const;
    // The same width from the trial font near that height, without a font of the toolkit's own: a few
    // percent off at most for the fonts measured, for passing over heights far too wide.
    int roughWidth(const QString &text, int height) const;

private:
    int pixelSizeFor(int height) const;
    int cell(int pixelSize) const;
    const QRawFont &trial(int pixelSize) const;
    int trialCell(int pixelSize) const;
    int trialPixelSizeFor(int height) const;

    QFont m_font;
    mutable QHash<int, int> m_sizeForHeight;
    mutable QHash<int, int> m_cell;
    mutable QRawFont m_reference;
    mutable QHash<int, QRawFont> m_trials;
    mutable QHash<int, int> m_trialSizeForHeight;
};
