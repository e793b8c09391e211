// Panel2: the clock panel, drawn as a panel of the old desktop: outer bevel, border, inner bevel, text.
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

    // The text's font; its pixel size is chosen so that the character cell (ascent plus descent) is
    // cellHeight pixels high, as a positive font height meant on the old desktop.
    void setTextFont(const QFont &font);
    void setFontHeight(int cellHeight);
    int fontHeight() const { return m_cellHeight; }
    // The width of text drawn in the panel's font at a cell height.
    int textWidth(const QString &text, int cellHeight) const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QFont fontForCell(int cellHeight) const;
    QRect innerRect() const;
    QRect textRect(const QString &text) const;
    QRect changedTextRect(const QString &before, const QString &after) const;
    // The font and metrics at the current cell height, made when first needed after a change.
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
    int m_cellHeight = 1;
    mutable QHash<int, int> m_pixelSizeForCell;
    mutable QFont m_drawFont;
    mutable std::optional<QFontMetrics> m_metrics;
};
