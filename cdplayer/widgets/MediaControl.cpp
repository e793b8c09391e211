// The transport buttons, their pictures drawn so they look alike in every style.
#include "cdplayer/widgets/MediaControl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

QIcon glyph(CdPlayerView::Button b)
{
    using Button = CdPlayerView::Button;
    QPixmap pixmap(20, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor ink(0, 0, 0);
    auto triangle = [&p](QPointF a, QPointF b2, QPointF c, const QColor &colour) {
        QPainterPath path;
        path.moveTo(a);
        path.lineTo(b2);
        path.lineTo(c);
        path.closeSubpath();
        p.fillPath(path, colour);
    };
    switch (b) {
    case Button::Play:
        triangle({6, 2}, {15, 8}, {6, 14}, QColor(0, 128, 0));
        break;
    case Button::Pause:
        p.fillRect(QRectF(5, 3, 3.5, 10), ink);
        p.fillRect(QRectF(11.5, 3, 3.5, 10), ink);
        break;
    case Button::Stop:
        p.fillRect(QRectF(5, 3, 10, 10), QColor(160, 0, 0));
        break;
    case Button::Next:
        triangle({3, 3}, {9, 8}, {3, 13}, ink);
        triangle({9, 3}, {15, 8}, {9, 13}, ink);
        p.fillRect(QRectF(15, 3, 2, 10), ink);
        break;
    case Button::Prev:
        p.fillRect(QRectF(3, 3, 2, 10), ink);
        triangle({11, 3}, {5, 8}, {11, 13}, ink);
        triangle({17, 3}, {11, 8}, {17, 13}, ink);
        break;
    case Button::Eject:
        triangle({4, 10}, {10, 3}, {16, 10}, ink);
        p.fillRect(QRectF(4, 11.5, 12, 2.5), ink);
        break;
    default:
        break;
    }
    return QIcon(pixmap);
}

} // namespace

const char *MediaControl::name(Button b)
{
    switch (b) {
    case Button::Play:
        return "Play";
    case Button::Pause:
        return "Pause";
    case Button::Stop:
        return "Stop";
    case Button::Next:
        return "Next";
    case Button::Prev:
        return "Prev";
    case Button::Eject:
        return "Eject";
    default:
        return "";
    }
}

MediaControl::MediaControl(QWidget *parent) : QWidget(parent)
{
    int x = 0;
    for (Button b : kShown) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("MediaPlayer1%1").arg(QLatin1String(name(b))));
        button->setIcon(glyph(b));
        button->setIconSize(QSize(20, 16));
        button->setGeometry(x, 0, kButtonWidth, kButtonHeight);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleName(QLatin1String(name(b)));
        button->setEnabled(false);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, b] { emit clicked(b); });
        m_buttons[b] = button;
        x += kButtonWidth;
    }
    setFixedSize(x, kButtonHeight);
}

QToolButton *MediaControl::button(Button b) const
{
    return b >= 0 && b < CdPlayerView::kButtons ? m_buttons[b] : nullptr;
}

void MediaControl::setEnabledButtons(CdPlayerView::Buttons enabled)
{
    for (Button b : kShown)
        m_buttons[b]->setEnabled(enabled & (CdPlayerView::Buttons(1) << b));
}

CdPlayerView::Buttons MediaControl::enabledButtons() const
{
    CdPlayerView::Buttons enabled = 0;
    for (Button b : kShown)
        if (m_buttons[b]->isEnabled())
            enabled |= CdPlayerView::Buttons(1) << b;
    return enabled;
}

bool MediaControl::eventFilter(QObject *watched, QEvent *event)
{
    // Left and Right step to the neighbouring enabled button, as in one control of buttons.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            int at = 0;
            while (at < int(kShown.size()) && m_buttons[kShown[at]] != watched)
                ++at;
            const int step = key == Qt::Key_Right ? 1 : -1;
            for (int i = at + step; i >= 0 && i < int(kShown.size()); i += step) {
                if (m_buttons[kShown[i]]->isEnabled()) {
                    m_buttons[kShown[i]]->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
