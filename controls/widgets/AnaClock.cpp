// The analog clock control: paints the face off-screen once a minute and moves the second hand over it.
#include "controls/widgets/AnaClock.h"

#include "controls/widgets/ColorResolve.h"
#include "controls/widgets/FocusMark.h"
#include "controls/widgets/PaintNow.h"
#include "platform/Clock.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMaxInterval = 65535;
constexpr int kMsecPerSecond = 1000;
constexpr int kPastTheSecond = 5; // ms
constexpr int kLastSecond = 59;

QPoint toQPoint(DialPoint p)
{
    return {p.x, p.y};
}

QRect boundsOf(const std::vector<DialPoint> &pixels)
{
    if (pixels.empty())
        return {};
    int left = pixels.front().x;
    int right = left;
    int top = pixels.front().y;
    int bottom = top;
    for (const DialPoint &p : pixels) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

TAnalogClock::TAnalogClock(QWidget *parent, const Clock &clock)
    : QWidget(parent), m_faceColor(systemColor(COLOR_WINDOW)), m_backColor(systemColor(COLOR_BTNFACE)),
      m_handsColor(systemColor(COLOR_ACTIVECAPTION)), m_secHandColor(systemColor(COLOR_WINDOWFRAME)),
      m_tickColor(systemColor(COLOR_WINDOWFRAME)), m_outlineColor(systemColor(COLOR_WINDOWFRAME))
{
    setClock(clock);
    // The control paints every pixel of itself; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(60, 60);
    connect(&m_timer, &QTimer::timeout, this, &TAnalogClock::tick);
}

TAnalogClock::~TAnalogClock() = default;

void TAnalogClock::setClock(const Clock &clock)
{
    m_clock = &clock;
    invalidateFace();
}

void TAnalogClock::setShape(TAnalogClockShape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    invalidateFace();
}

void TAnalogClock::setShowSeconds(bool show)
{
    if (show == m_showSeconds)
        return;
    m_showSeconds = show;
    invalidateFace();
    armTimer(); // the next wake comes with the second, or with the minute
}

void TAnalogClock::setFaceColor(TColor c)
{
    setColor(m_faceColor, c);
}

void TAnalogClock::setBackColor(TColor c)
{
    setColor(m_backColor, c);
}

void TAnalogClock::setHandsColor(TColor c)
{
    setColor(m_handsColor, c);
}

void TAnalogClock::setSecHandColor(TColor c)
{
    setColor(m_secHandColor, c);
}

void TAnalogClock::setTickColor(TColor c)
{
    setColor(m_tickColor, c);
}

void TAnalogClock::setOutlineColor(TColor c)
{
    setColor(m_outlineColor, c);
}

void TAnalogClock::setInterval(int msec)
{
    msec = std::clamp(msec, 0, kMaxInterval);
    if (msec == m_interval)
        return;
    m_interval = msec;
    armTimer();
}

void TAnalogClock::setColor(TColor &member, TColor c)
{
    if (c == member)
        return;
    member = c;
    invalidateFace();
}

void TAnalogClock::invalidateFace()
{
    m_faceValid = false;
    update();
}

void TAnalogClock::armTimer()
{
    // Hidden, nothing drawn can be seen; disabled or at interval 0 the clock stands still.
    if (!isEnabled() || !m_onScreen || m_interval == 0) {
        m_timer.stop();
        return;
    }
    if (isSignalConnected(QMetaMethod::fromSignal(&TAnalogClock::timer))) {
        // Someone listens to the ticks: tick every Interval.
        if (!m_timer.isActive() || m_timer.isSingleShot() || m_timer.interval() != m_interval) {
            m_timer.setSingleShot(false);
            m_timer.setTimerType(Qt::CoarseTimer);
            m_timer.start(m_interval);
        }
        return;
    }
    // Nobody listens: the picture changes only with the second (the minute, without the second hand),
    // so wake a few milliseconds after the next whole one (never before it) rather than every Interval.
    const TimeParts now = currentTime();
    int delay = kMsecPerSecond - now.msec + kPastTheSecond;
    if (!m_showSeconds)
        delay += std::max(0, kLastSecond - now.second) * kMsecPerSecond;
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.start(delay);
}

void TAnalogClock::refresh()
{
    showNow(bringUpToDate(currentTime()));
    armTimer();
}

void TAnalogClock::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TAnalogClock::timer))
        armTimer();
    QWidget::connectNotify(signal);
}

void TAnalogClock::disconnectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TAnalogClock::timer))
        armTimer();
    QWidget::disconnectNotify(signal);
}

TimeParts TAnalogClock::currentTime() const
{
    return decodeTime(m_clock->Now());
}

void TAnalogClock::tick()
{
    showNow(bringUpToDate(currentTime()));
    emit timer();
    armTimer();
}

void TAnalogClock::showNow(const QRegion &dirty)
{
    // Drawn now rather than at the next turn of the event loop: one wake-up a second, not two.
    if (!dirty.isEmpty() && !putOnScreen(dirty))
        repaint(dirty);
}

bool TAnalogClock::putOnScreen(const QRegion &dirty)
{
    // The picture is ready in m_frame, and a new second changes a few hundred of its pixels: they are
    // copied to the screen at once. A new face, or a face in the screen's own pixels, is painted as
    // usual.
    if (m_faceRedrawn || m_drawDirect || m_frame.isNull() || m_ratio != 1)
        return false;
    return PaintNow::copy(this, dirty, m_frame);
}

QSize TAnalogClock::pixelSize() const
{
    if (m_ratio == 1)
        return size();
    return QSizeF(QSizeF(size()) * m_ratio).toSize();
}

QRect TAnalogClock::toControl(const QRect &pixels) const
{
    if (m_ratio == 1 || pixels.isEmpty())
        return pixels;
    return QRectF(QPointF(pixels.topLeft()) / m_ratio, QSizeF(pixels.size()) / m_ratio).toAlignedRect();
}

QRegion TAnalogClock::bringUpToDate(const TimeParts &t)
{
    QRegion dirty;
    m_faceRedrawn = false;
    // On a screen with more pixels to the point the face is drawn in the screen's pixels.
    const qreal ratio = devicePixelRatioF();
    if (!m_faceValid || t.hour != m_faceHour || t.minute != m_faceMinute || ratio != m_ratio) {
        m_faceRedrawn = true;
        m_ratio = ratio;
        const QSize pixels = pixelSize();
        m_geometry = clockFace(pixels.width(), pixels.height(), ratio);
        m_faceHour = t.hour;
        m_faceMinute = t.minute;
        m_faceValid = true;
        m_lastSecond = -1;
        m_secondLine.clear();
        dirty = rect();
        m_frame = QImage(); // so that painting the face does not copy the old picture first
        if (!m_drawDirect && !pixels.isEmpty()) {
            if (m_face.size() != pixels)
                m_face = QImage(pixels, QImage::Format_RGB32);
            if (m_face.isNull()) {
                m_drawDirect = true; // no memory for the picture: draw on the screen instead
            } else {
                QPainter painter(&m_face);
                drawFace(painter, t);
            }
        }
        m_frame = m_drawDirect ? QImage() : m_face;
    }
    if (m_showSeconds && t.second != m_lastSecond) {
        const QRegion moved = moveSecondHand(t.second);
        dirty += m_drawDirect ? QRegion(rect()) : moved;
    }
    return dirty;
}

QRegion TAnalogClock::moveSecondHand(int second)
{
    QRegion changed;
    std::vector<DialPoint> line =
        linePixels(m_geometry.centre, secondHandTip(m_geometry, second), m_geometry.penWidth);
    m_lastSecond = second;
    if (m_frame.isNull()) {
        m_secondLine = std::move(line);
        return changed;
    }
    // The line shows in SecHandColor on the face, and inverts what else it crosses, as an XOR pen
    // would; the old one goes by putting back the face's own pixels.
    const QRgb flip =
        (ColorToRGB(m_secHandColor, palette()).rgb() ^ ColorToRGB(m_faceColor, palette()).rgb()) & 0x00FFFFFF;
    const QRect bounds = m_frame.rect();
    auto *frame = reinterpret_cast<QRgb *>(m_frame.bits());
    const auto *face = reinterpret_cast<const QRgb *>(m_face.constBits());
    const qsizetype stride = m_frame.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (const DialPoint &p : m_secondLine) {
        if (bounds.contains(p.x, p.y))
            frame[p.y * stride + p.x] = face[p.y * stride + p.x];
    }
    changed += toControl(boundsOf(m_secondLine));
    for (const DialPoint &p : line) {
        if (bounds.contains(p.x, p.y))
            frame[p.y * stride + p.x] = face[p.y * stride + p.x] ^ flip;
    }
    changed += toControl(boundsOf(line));
    m_secondLine = std::move(line);
    return changed;
}

void TAnalogClock::drawFace(QPainter &painter, const TimeParts &t) const
{
    const QPalette &pal = palette();
    const ClockFace &g = m_geometry;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, g.background.right, g.background.bottom), ColorToRGB(m_backColor, pal));

    // The outline lies on the face's outermost pixels, inside its box.
    const int side = g.face.right - g.face.left;
    const int pen = g.penWidth;
    if (side >= 2 * pen) {
        painter.setBrush(ColorToRGB(m_faceColor, pal));
        const auto outline = [&](const auto &box) {
            if (m_shape == csSquare)
                painter.drawRect(box);
            else
                painter.drawEllipse(box);
        };
        if (pen == 1) {
            painter.setPen(QPen(ColorToRGB(m_outlineColor, pal), 0));
            outline(QRect(g.face.left, g.face.top, side - 1, side - 1));
        } else {
            // A wider pen is centred on the path: the path runs half a pen inside the box.
            painter.setPen(
                QPen(ColorToRGB(m_outlineColor, pal), pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            outline(QRectF(g.face.left + pen / 2.0, g.face.top + pen / 2.0, side - pen, side - pen));
        }
    }

    const QColor tick = ColorToRGB(m_tickColor, pal);
    for (const HourDot &dot : g.dots) {
        for (const PixelSpan &s : ellipseSpans(dot.box))
            painter.fillRect(QRect(s.left, s.y, s.right - s.left + 1, 1), tick);
    }

    painter.setPen(QPen(Qt::black, pen == 1 ? 0 : pen));
    painter.setBrush(ColorToRGB(m_handsColor, pal));
    for (const HandPolygon &hand : {minuteHand(g, t.minute), hourHand(g, t.hour, t.minute)}) {
        QPoint points[5];
        std::transform(hand.begin(), hand.end(), points, toQPoint);
        painter.drawPolygon(points, 5);
    }
    // The focus mark is part of the picture, so that the second hand passing over it restores it.
    if (hasFocus()) {
        const int width = FocusMark::lineWidth(*this, m_ratio);
        FocusMark::paint(painter, QRect(0, 0, g.background.right, g.background.bottom).adjusted(width, width, -width, -width),
                         width);
    }
}

void TAnalogClock::paintEvent(QPaintEvent *event)
{
    const TimeParts t = currentTime();
    const QRegion dirty = bringUpToDate(t);
    QPainter painter(this);
    if (m_drawDirect) {
        // The face's geometry is in the screen's pixels.
        painter.scale(1 / m_ratio, 1 / m_ratio);
        drawFace(painter, t);
        if (m_showSeconds) {
            const QColor sec = ColorToRGB(m_secHandColor, palette());
            for (const DialPoint &p : m_secondLine)
                painter.fillRect(p.x, p.y, 1, 1, sec);
        }
        return;
    }
    if (m_frame.isNull())
        return;
    if (m_ratio == 1) {
        painter.drawImage(event->rect(), m_frame, event->rect());
    } else {
        // Pixel for pixel onto the screen's own pixels.
        const QRect r = event->rect();
        const QRect pixels =
            QRectF(QPointF(r.topLeft()) * m_ratio, QSizeF(r.size()) * m_ratio).toAlignedRect() &
            m_frame.rect();
        painter.setWorldTransform(QTransform::fromScale(1 / m_ratio, 1 / m_ratio));
        painter.drawImage(pixels.topLeft(), m_frame, pixels);
    }
    // A paint for part of the control that found the time moved on: the rest follows.
    const QRegion rest = dirty - event->region();
    if (!rest.isEmpty())
        update(rest);
}

void TAnalogClock::resizeEvent(QResizeEvent *event)
{
    m_drawDirect = false;
    m_faceValid = false;
    QWidget::resizeEvent(event);
}

void TAnalogClock::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        armTimer();
    else if (event->type() == QEvent::PaletteChange)
        invalidateFace(); // system colours come from the palette
    QWidget::changeEvent(event);
}

void TAnalogClock::showEvent(QShowEvent *event)
{
    m_onScreen = true;
    armTimer();
    QWidget::showEvent(event);
}

void TAnalogClock::hideEvent(QHideEvent *event)
{
    // Also sent when the window is minimized, while isVisible() stays true.
    m_onScreen = false;
    armTimer();
    QWidget::hideEvent(event);
}

void TAnalogClock::focusInEvent(QFocusEvent *event)
{
    invalidateFace();
    QWidget::focusInEvent(event);
}

void TAnalogClock::focusOutEvent(QFocusEvent *event)
{
    invalidateFace();
    QWidget::focusOutEvent(event);
}

void TAnalogClock::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void TAnalogClock::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect()))
        emit clicked();
}

void TAnalogClock::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (ClickTracker::doubleClick(event))
        emit doubleClicked();
}
