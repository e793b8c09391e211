// ClockGlyphs: the glyphs of the clock's time texts in one font at one size, and where each stands in
// a text, found once so that a new second is drawn without laying out or shaping any text.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QRect>
#include <QString>

#include <array>

// One text as the clock's glyphs: the glyph of each character and where its pen position lies,
// in 1/64 pixel from the start of the text (the fixed point the text engine computes in).
struct GlyphLine
{
    QList<quint32> glyphs;
    QList<int> x;
    int advance = 0; // the whole text, 1/64 pixel

    // The width in whole pixels, rounded as the font metrics round it.
    int width() const;
    bool operator==(const GlyphLine &) const = default;
};

class ClockGlyphs
{
public:
    // Finds the glyphs and how far each moves the pen on, next to each other clock character, by laying
    // out two texts that hold every pair of them.
    explicit ClockGlyphs(const QFont &font);

    // False for a font whose layout those pairs do not reproduce (a glyph missing, a substitution, a
    // kerning that looks further than the next character): its texts are then laid out by Qt.
    bool usable() const { return m_usable; }

    // The glyphs of text; false when the table is not usable or text holds another character.
    bool layOut(const QString &text, GlyphLine &line) const;

    // The glyphs of a line as a run to draw, the pen of the first at (0, 0).
    QGlyphRun run(const GlyphLine &line) const;

    // Where the pixels of a glyph can lie, around its pen position on the baseline (found by drawing it
    // once).
    QRect inkBox(quint32 glyph) const;

    // The characters the clock's time texts are made of.
    static constexpr char kCharacters[] = "0123456789: AMP";

private:
    static constexpr int kCount = sizeof(kCharacters) - 1;
    static int indexOf(QChar c);
    bool measurePairs(const QFont &font, const QString &text, bool record);

    QRawFont m_raw;
    std::array<quint32, kCount> m_glyph{};
    std::array<int, kCount> m_advance{}; // at the end of a text
    // m_pair[a][b]: how far the pen moves past a when b follows it.
    std::array<std::array<int, kCount>, kCount> m_pair{};
    std::array<QRect, kCount> m_ink{};
    bool m_usable = false;
};
