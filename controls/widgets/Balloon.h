// TBalloonHint: how the program's hints are shown, as balloons, as plain tool tips or not at all.
#pragma once

#include "controls/BalloonGeometry.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <cstdint>

class QApplication;
class QHelpEvent;
class QWidget;
class TBalloonHintWindow;

enum class HintMode { Off, ToolTip, Balloon };

// One object per application, installed on it as an event filter, that answers the tool-tip event of
// every widget of every window: with a balloon while Active, with the platform's tool tip while not, and
// with nothing while ShowHints is off. The values are shared by the whole program; they may be changed
// at any time and the next hint shows them.
class TBalloonHint : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ active WRITE setActive)
    Q_PROPERTY(bool ShowHints READ showHints WRITE setShowHints)
    Q_PROPERTY(int MaxWidth READ maxWidth WRITE setMaxWidth)
    Q_PROPERTY(TBalloonPosition Position READ position WRITE setPosition)
    Q_PROPERTY(int ShadowDepth READ shadowDepth WRITE setShadowDepth)
    Q_PROPERTY(TBalloonShape Shape READ shape WRITE setShape)

public:
    // The application's one balloon hint object, made and installed on the first call; later calls
    // return the same object. Balloons and hints start on.
    static TBalloonHint *install(QApplication *app);
    // The object install made, or null.
    static TBalloonHint *installed();

    ~TBalloonHint() override;

    // Balloons (true) or the platform's tool tips (false).
    bool active() const { return m_active; }
    void setActive(bool active);
    // Hints at all; when off, no hint of any kind is shown.
    bool showHints() const { return m_showHints; }
    void setShowHints(bool show);
    HintMode mode() const;

    // The widest balloon: pixels, or -n for the screen width divided by n; never more than the screen width.
    int maxWidth() const { return m_style.maxWidth; }
    void setMaxWidth(int maxWidth);
    // The width limit this gives on the primary screen.
    int widthLimit() const;
    TBalloonPosition position() const { return m_style.position; }
    void setPosition(TBalloonPosition position) { m_style.position = position; }
    // 0..16 pixels; values outside are taken as the nearest end.
    int shadowDepth() const { return m_style.shadowDepth; }
    void setShadowDepth(int depth) { m_style.shadowDepth = clampShadowDepth(depth); }
    TBalloonShape shape() const { return m_style.shape; }
    void setShape(TBalloonShape shape) { m_style.shape = shape; }

    // The window that shows the balloons (hidden while none is shown).
    TBalloonHintWindow *hintWindow() const { return m_window; }
    // Hides the balloon or tool tip shown now, if any.
    void cancelHint();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TBalloonHint(QApplication *app);
    bool showBalloon(QWidget *widget, QHelpEvent *event);

    bool m_active = true;
    bool m_showHints = true;
    BalloonStyle m_style;
    TBalloonHintWindow *m_window = nullptr;
    QPointer<QWidget> m_hintWidget; // whose hint the balloon shows
    QMetaObject::Connection m_widgetGone;
    QPointer<QWidget> m_answered; // the widget of the tool-tip event being handed on, if any
    QPoint m_answeredAt;
};
