// TLEDGadget and TLEDLabel: a caption shown as cells of lit and unlit LED segments.
#pragma once

#include "common/TColor.h"
#include "controls/LedLayout.h"
#include "controls/widgets/ClickTracker.h"

#include <QString>
#include <QWidget>

#include <string>

class QPainter;

// All the behaviour of the read-out; TLEDLabel publishes its caption and grid.
class TLEDGadget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(TColor LitColor READ litColor WRITE setLitColor)
    Q_PROPERTY(TColor UnlitColor READ unlitColor WRITE setUnlitColor)
    Q_PROPERTY(TLEDDrawMode DrawMode READ drawMode WRITE setDrawMode)
    Q_PROPERTY(int SegmentSize READ segmentSize WRITE setSegmentSize)
    Q_PROPERTY(bool DrawOnScreen READ drawOnScreen WRITE setDrawOnScreen)

public:
    explicit TLEDGadget(QWidget *parent = nullptr);

    TColor backColor() const { return m_backColor; }
    void setBackColor(TColor c);
    TColor litColor() const { return m_litColor; }
    void setLitColor(TColor c);
    TColor unlitColor() const { return m_unlitColor; }
    void setUnlitColor(TColor c);
    TLEDDrawMode drawMode() const { return m_drawMode; }
    void setDrawMode(TLEDDrawMode mode);
    // 1..16; values outside are taken as the nearest end.
    int segmentSize() const { return m_segmentSize; }
    void setSegmentSize(int size);
    bool drawOnScreen() const { return m_drawOnScreen; }
    void setDrawOnScreen(bool onScreen);

    // The size the control last gave itself (75 x 31 until the grid or the scale is first changed).
    QSize sizeHint() const override;

signals:
    void clicked();
    void doubleClicked();

protected:
    // At most 255 characters are kept. A new caption is painted before this returns.
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // 16-bit values, as the grid sizes were.
    int columns() const { return m_columns; }
    void setColumns(int columns);
    int rows() const { return m_rows; }
    void setRows(int rows);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setColor(TColor &member, TColor c);
    void autoSize();
    void render(QPainter &painter) const;

    TColor m_backColor = 0x000000;
    TColor m_litColor = 0x00FF00;
    TColor m_unlitColor = 0x004000;
    TLEDDrawMode m_drawMode = dmPolygon;
    int m_segmentSize = 2;
    bool m_drawOnScreen = false;
    QString m_caption;
    std::u32string m_text; // the caption as characters, for the layout
    int m_columns = 4;
    int m_rows = 1;
    QSize m_autoSize{75, 31};
    ClickTracker m_click;
};

class TLEDLabel : public TLEDGadget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int Columns READ columns WRITE setColumns)
    Q_PROPERTY(int Rows READ rows WRITE setRows)

public:
    explicit TLEDLabel(QWidget *parent = nullptr);

    using TLEDGadget::caption;
    using TLEDGadget::columns;
    using TLEDGadget::rows;
    using TLEDGadget::setCaption;
    using TLEDGadget::setColumns;
    using TLEDGadget::setRows;
};
