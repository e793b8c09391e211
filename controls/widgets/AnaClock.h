// TAnalogClock: a clock face with hour dots and hands that keeps itself up to date with its own timer.
#pragma once

#include "common/TColor.h"
#include "common/TDateTime.h"
#include "controls/AnalogClockGeometry.h"
#include "controls/widgets/ClickTracker.h"

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class Clock;

class TAnalogClock : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TAnalogClockShape Shape READ shape WRITE setShape)
    Q_PROPERTY(bool ShowSeconds READ showSeconds WRITE setShowSeconds)
    Q_PROPERTY(TColor FaceColor READ faceColor WRITE setFaceColor)
    Q_PROPERTY(TColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(TColor HandsColor READ handsColor WRITE setHandsColor)
    Q_PROPERTY(TColor SecHandColor READ secHandColor WRITE setSecHandColor)
    Q_PROPERTY(TColor TickColor READ tickColor WRITE setTickColor)
    Q_PROPERTY(TColor OutlineColor READ outlineColor WRITE setOutlineColor)
    Q_PROPERTY(int Interval READ interval WRITE setInterval)

public:
    // The time comes from clock, which must outlive the control (the program's clock service, or a
    // test's fake).
    TAnalogClock(QWidget *parent, const Clock &clock);
    ~TAnalogClock() override;

    void setClock(const Clock &clock);

    TAnalogClockShape shape() const { return m_shape; }
    void setShape(TAnalogClockShape shape);
    bool showSeconds() const { return m_showSeconds; }
    void setShowSeconds(bool show);
    TColor faceColor() const { return m_faceColor; }
    void setFaceColor(TColor c);
    TColor backColor() const { return m_backColor; }
    void setBackColor(TColor c);
    TColor handsColor() const { return m_handsColor; }
    void setHandsColor(TColor c);
    TColor secHandColor() const { return m_secHandColor; }
    void setSecHandColor(TColor c);
    TColor tickColor() const { return m_tickColor; }
    void setTickColor(TColor c);
    TColor outlineColor() const { return m_outlineColor; }
    void setOutlineColor(TColor c);
    // Milliseconds, 0..65535, the period of timer(); 0 stops the clock.
    int interval() const { return m_interval; }
    void setInterval(int msec);
    // Reads the clock now and shows its time, for an owner that knows the time has jumped (the machine
    // woke, the clock was set): the control's own timer counts running time only.
    void refresh();

signals:
    // Every tick of the internal timer (OnTimer). While nothing is connected here, the control does not
    // tick every Interval but wakes just after each new second, the only time its picture changes, or
    // without the second hand just after each new minute.
    void timer();
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void tick();
    void armTimer();
    void setColor(TColor &member, TColor c);
    void invalidateFace();
    TimeParts currentTime() const;
    // Brings the off-screen frame to time t; returns the part of the control that changed.
    QRegion bringUpToDate(const TimeParts &t);
    void drawFace(QPainter &painter, const TimeParts &t) const;
    QRegion moveSecondHand(int second);
    void showNow(const QRegion &dirty);
    bool putOnScreen(const QRegion &dirty);
    // The control's size in the pixels of its screen, and pixels of the face back in the control's points.
    QSize pixelSize() const;
    QRect toControl(const QRect &pixels) const;

    const Clock *m_clock = nullptr;
    QTimer m_timer;

    TAnalogClockShape m_shape = csCircle;
    bool m_showSeconds = true;
    TColor m_faceColor;
    TColor m_backColor;
    TColor m_handsColor;
    TColor m_secHandColor;
    TColor m_tickColor;
    TColor m_outlineColor;
    int m_interval = 100;

    // The face with its hour and minute hands, kept so that moving the second hand restores what lay
    // under the old line; m_frame is it with the second hand on top, the picture the screen shows.
    QImage m_face;
    QImage m_frame;
    bool m_faceValid = false;
    bool m_faceRedrawn = false; // by the last bringUpToDate()
    qreal m_ratio = 1;          // the screen pixels to a point the images are made for
    bool m_drawDirect = false;  // no room for the off-screen images: paint straight on the control
    ClockFace m_geometry;
    int m_faceHour = -1;
    int m_faceMinute = -1;
    int m_lastSecond = -1; // -1: no second hand drawn
    std::vector<DialPoint> m_secondLine;
    bool m_onScreen = false; // between a show and a hide event
    ClickTracker m_click;
};
