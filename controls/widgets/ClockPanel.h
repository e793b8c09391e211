// ClockPanel: the clock text in a panel with the old desktop's bevels (main window, options sample).
#pragma once

#include "controls/widgets/ClockGlyphs.h"
#include "controls/widgets/FontHeights.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QWidget>
#include <optional>

class QPainter;

enum class PanelBevel { None = 0, Lowered = 1, Raised = 2 };

class ClockPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ClockPanel(QWidget *parent = nullptr);

    // A new text is drawn at once, and only where its glyphs differ from the old one's.
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setFontColor(const QColor &color);
    QColor fontColor() const { return m_fontColor; }
    void setBevels(PanelBevel outer, PanelBevel inner);
    PanelBevel bevelOuter() const { return m_outer; }
    PanelBevel bevelInner() const { return m_inner; }
    // The widths as they are drawn now (after scaling to the panel's height).
    void setFrameWidths(int bevelWidth, int borderWidth);
    int bevelWidth() const { return m_bevelWidth; }
    int borderWidth() const { return m_borderWidth; }

    // The text's font, at a height given as font heights were on the old desktop: a positive height
    // is the character cell (ascent plus descent) in pixels; a negative one, -n, gives characters n
    // pixels high without the internal leading (the em size), however little of them the panel shows;
    // 0 leaves the font at its own size.
    void setTextFont(const QFont &font);
    QFont textFont() const { return m_heights.font(); }
    void setFontHeight(int height);
    int fontHeight() const { return m_fontHeight; }
    // The width of text drawn in the panel's font at a font height.
    int textWidth(const QString &text, int height) const;
    // An estimate of it that makes no font of the toolkit's own (see FontHeights::roughWidth).
    int roughTextWidth(const QString &text, int height) const;
    // The font the text is drawn in now.
    QFont drawFont() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Where a text stands: its baseline origin, its width, and its glyphs when the glyph table serves
    // the font.
    struct TextPlace
    {
        QPoint origin;
        int width = 0;
        bool byGlyphs = false;
        GlyphLine line;
        QGlyphRun run;
    };

    QRect innerRect() const;
    // The font, metrics and glyph table at the current font height, made when first needed after a change.
    void prepareFont() const;
    const ClockGlyphs &glyphs() const;
    TextPlace placeOf(const QString &text) const;
    const TextPlace &place() const;
    QRect textRect(const TextPlace &place) const;
    QRect glyphRect(const TextPlace &place, qsizetype i) const;
    QRect changedRect(const TextPlace &before, const TextPlace &after) const;
    bool coveredByChild(const QRect &r) const;
    void paintPanel(QPainter &p, const QRect &dirty) const;
    // The font, the size or the frame changed: the text's place is found again when next needed.
    void textMoved();

    QString m_text;
    QColor m_color;
    QColor m_fontColor;
    PanelBevel m_outer = PanelBevel::Raised;
    PanelBevel m_inner = PanelBevel::None;
    int m_bevelWidth = 3;
    int m_borderWidth = 0;
    FontHeights m_heights;
    int m_fontHeight = 1;
    mutable QFont m_drawFont;
    mutable std::optional<QFontMetrics> m_metrics;
    mutable int m_ascent = 0;
    mutable int m_descent = 0;
    mutable std::optional<ClockGlyphs> m_glyphs;
    mutable std::optional<TextPlace> m_place;
};
