// ClockPanel: the clock text in a panel with the old desktop's bevels (main window, options sample).
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <optional>

enum class PanelBevel { None = 0, Lowered = 1, Raised = 2 };

class ClockPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ClockPanel(QWidget *parent = nullptr);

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
    QFont textFont() const { return m_font; }
    void setFontHeight(int height);
    int fontHeight() const { return m_fontHeight; }
    // The width of text drawn in the panel's font at a font height.
    int textWidth(const QString &text, int height) const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QFont fontForHeight(int height) const;
    QRect innerRect() const;
    QRect textRect(const QString &text) const;
    QRect changedTextRect(const QString &before, const QString &after) const;
    // The font and metrics at the current font height, made when first needed after a change.
    const QFontMetrics &metrics() const;
    QPoint textOrigin(const QString &text) const;

    QString m_text;
    QColor m_color;
    QColor m_fontColor;
    PanelBevel m_outer = PanelBevel::Raised;
    PanelBevel m_inner = PanelBevel::None;
    int m_bevelWidth = 3;
    int m_borderWidth = 0;
    QFont m_font;
    int m_fontHeight = 1;
    mutable QHash<int, int> m_pixelSizeForCell;
    mutable QFont m_drawFont;
    mutable std::optional<QFontMetrics> m_metrics;
};
