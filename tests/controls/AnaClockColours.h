// The colours and times the analog clock tests paint with.
#pragma once

#include "common/TColor.h"
#include "common/TDateTime.h"
#include "controls/widgets/AnaClock.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace anaclocktest {

constexpr QRgb kBack = 0xFF000080;
constexpr QRgb kFace = 0xFFFFFFF0;
constexpr QRgb kHands = 0xFF3070C0;
constexpr QRgb kSecond = 0xFFC00000;
constexpr QRgb kTicks = 0xFF008000;
constexpr QRgb kOutline = 0xFF404040;

inline TColor asTColor(QRgb c)
{
    return rgbColor(qRed(c), qGreen(c), qBlue(c));
}

inline TDateTime at(int hour, int minute, int second, int msec = 0)
{
    return encodeDateTime(2024, 5, 6, hour, minute, second, msec);
}

inline QImage grabOf(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window holding the widget has on the screen (the offscreen platform keeps it in the window's
// backing store), cut to the widget.
inline QImage screenOf(QWidget &w)
{
    QWidget *top = w.window();
    const QPoint at = w.mapTo(top, QPoint(0, 0));
    return top->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), w.width(), w.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// A 198 x 70 clock in the test colours.
inline void colour(TAnalogClock &c)
{
    c.resize(198, 70);
    c.setBackColor(asTColor(kBack));
    c.setFaceColor(asTColor(kFace));
    c.setHandsColor(asTColor(kHands));
    c.setSecHandColor(asTColor(kSecond));
    c.setTickColor(asTColor(kTicks));
    c.setOutlineColor(asTColor(kOutline));
}

} // namespace anaclocktest
