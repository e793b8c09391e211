// TBalloonHintWindow: the speech balloon that shows one hint, with a pointer towards the cursor.
#pragma once

#include "controls/BalloonGeometry.h"
#include "controls/widgets/BalloonHook.h"

#include <QImage>
#include <QString>
#include <QWidget>

// A borderless tool-tip window that never takes the focus. It draws its own outline and, where the screen
// beneath it can be read, a dithered shadow over what lies under it.
class TBalloonHintWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TBalloonHintWindow(QWidget *parent = nullptr);

    // Sizes the balloon for the text, places it beside the cursor on the cursor's screen, turned away from
    // the screen's edges, and shows it without activating it. The rectangle a tool tip would take is not
    // used.
    void ActivateHint(const QString &text, QPoint cursor, const BalloonStyle &style);

    QString text() const { return m_text; }
    // The position actually used for the current balloon.
    TBalloonPosition Corner() const { return m_corner; }
    // Whether the current balloon has a shadow (the screen beneath could be read).
    bool hasShadow() const { return !m_beneath.isNull() && m_style.shadowDepth > 0; }
    bool isHooked() const { return m_hook.isInstalled(); }

    // What the screen shows in rect (desktop coordinates), or a null image where it cannot be read:
    // on the offscreen platform and under Wayland.
    static QImage grabScreen(const QRect &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_text;
    BalloonStyle m_style;
    TBalloonPosition m_corner = bpAboveRight;
    QImage m_beneath;
    BalloonHook m_hook;
};
