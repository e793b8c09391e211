// The balloon window: sizing, placing, the grab of the screen beneath and painting.
#include "controls/widgets/BalloonHintWindow.h"

#include "common/TColor.h"
#include "controls/widgets/BalloonPicture.h"
#include "controls/widgets/ColorResolve.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolTip>

namespace {

BalloonScreen balloonScreen(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

// The balloon looks like the platform's tool tips: their font and colours, framed in the colour of
// window frames.
BalloonColors hintColors()
{
    const QPalette palette = QToolTip::palette();
    return {palette.color(QPalette::Active, QPalette::ToolTipBase),
            ColorToRGB(systemColor(COLOR_WINDOWFRAME), palette),
            palette.color(QPalette::Active, QPalette::ToolTipText)};
}

bool screenCanBeRead()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // Under XWayland the root window holds none of the other programs' windows.
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qgetenv("XDG_SESSION_TYPE") != "wayland";
}

} // namespace

TBalloonHintWindow::TBalloonHintWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_hook([this] { hide(); })
{
    setObjectName(QStringLiteral("BalloonHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // What lies under the window stays until the window paints it over with the grabbed picture.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QImage TBalloonHintWindow::grabScreen(const QRect &rect)
{
    if (!screenCanBeRead())
        return {};
    QScreen *screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->geometry();
    const QPixmap shot =
        screen->grabWindow(0, rect.x() - area.x(), rect.y() - area.y(), rect.width(), rect.height());
    if (shot.isNull())
        return {};
    QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    if (image.size() != rect.size())
        image = image.scaled(rect.size());
    image.setDevicePixelRatio(1);
    return image;
}

void TBalloonHintWindow::ActivateHint(const QString &text, QPoint cursor, const BalloonStyle &style)
{
    // Whatever was shown goes first: the grab must not see an earlier balloon.
    if (isVisible())
        hide();
    m_text = text;
    m_style = style;
    m_style.shadowDepth = clampShadowDepth(style.shadowDepth);
    QScreen *screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const BalloonScreen area = screen ? balloonScreen(screen->geometry()) : BalloonScreen{0, 0, 640, 480};

    const QFont hintFont = QToolTip::font();
    setFont(hintFont);
    const int limit = balloonWidthLimit(m_style.maxWidth, area.width);
    const BalloonSize textSize =
        measureBalloonText(hintFont, text, balloonWrapWidth(cursor.x(), area, limit, m_style.shadowDepth));
    const BalloonSize size = balloonSize(textSize.width, textSize.height, m_style.shadowDepth);
    const BalloonPlacement place = placeBalloon(m_style.position, size, {cursor.x(), cursor.y()}, area);
    m_corner = place.corner;

    const QRect frame(place.origin.x, place.origin.y, size.width, size.height);
    // Read before the window is mapped: afterwards the grab would see the balloon itself. Without a
    // shadow nothing of it is needed, since the window covers only the balloon's own shape.
    m_beneath = m_style.shadowDepth > 0 ? grabScreen(frame) : QImage();
    setAccessibleName(text);
    setWindowTitle(text);
    setGeometry(frame);
    // The window covers only the balloon and its shadow; a tool-tip window already stands above all others.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setMask(balloonRegion(size, m_corner, m_style, hasShadow()));
    show();
    update();
    m_hook.install();
}

void TBalloonHintWindow::paintEvent(QPaintEvent *)
{
    const QImage picture =
        composeBalloon(m_beneath, {width(), height()}, m_corner, m_style, hintColors(), font(), m_text);
    if (picture.isNull())
        return;
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, picture);
}

void TBalloonHintWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_hook.remove();
}
