// The program-wide switch between balloons, tool tips and no hints, over Qt's tool-tip event.
#include "controls/widgets/Balloon.h"

#include "controls/widgets/BalloonHintWindow.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

constexpr char kObjectName[] = "BalloonHint1";

} // namespace

TBalloonHint *TBalloonHint::install(QApplication *app)
{
    if (!app)
        return nullptr;
    if (auto *existing = app->findChild<TBalloonHint *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new TBalloonHint(app);
}

TBalloonHint *TBalloonHint::installed()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    return app ? app->findChild<TBalloonHint *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TBalloonHint::TBalloonHint(QApplication *app) : QObject(app), m_window(new TBalloonHintWindow)
{
    setObjectName(QLatin1String(kObjectName));
    m_style.shape = bsRoundRect;
    app->installEventFilter(this);
}

TBalloonHint::~TBalloonHint()
{
    delete m_window;
}

HintMode TBalloonHint::mode() const
{
    if (!m_showHints)
        return HintMode::Off;
    return m_active ? HintMode::Balloon : HintMode::ToolTip;
}

void TBalloonHint::setActive(bool active)
{
    if (active == m_active)
        return;
    // The hint shown now was made by the other kind of window.
    cancelHint();
    m_active = active;
}

void TBalloonHint::setShowHints(bool show)
{
    if (show == m_showHints)
        return;
    cancelHint();
    m_showHints = show;
}

void TBalloonHint::setMaxWidth(int maxWidth)
{
    maxWidth = std::clamp(maxWidth, int(std::numeric_limits<std::int16_t>::min()),
                          int(std::numeric_limits<std::int16_t>::max()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        maxWidth = std::min(maxWidth, screen->geometry().width());
    m_style.maxWidth = maxWidth;
}

int TBalloonHint::widthLimit() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return balloonWidthLimit(m_style.maxWidth, screen ? screen->geometry().width() : 0);
}

void TBalloonHint::cancelHint()
{
    m_window->hide();
    disconnect(m_widgetGone);
    m_hintWidget.clear();
    QToolTip::hideText();
}

bool TBalloonHint::showBalloon(QWidget *widget, QHelpEvent *event)
{
    // The toolkit hands a tool-tip event on from a widget to its parents until one accepts it. The balloon
    // leaves it unaccepted, so that the toolkit does not take the next hint as a quick follow-up and
    // bring a hidden balloon straight back after the second mouse move; the parents of the widget whose
    // balloon it is are then passed over here.
    if (m_answered && m_answeredAt == event->globalPos() && widget->isAncestorOf(m_answered)) {
        event->ignore();
        return true;
    }
    m_answered.clear();
    const QString text = widget->toolTip();
    // A widget without a hint of its own passes the event on to its parent, or answers it itself (an
    // item view's items).
    if (text.isEmpty())
        return false;
    m_answered = widget;
    m_answeredAt = event->globalPos();
    event->ignore();
    if (m_window->isVisible() && m_hintWidget == widget && m_window->text() == text)
        return true;
    QToolTip::hideText();
    disconnect(m_widgetGone);
    m_hintWidget = widget;
    m_widgetGone = connect(widget, &QObject::destroyed, this, &TBalloonHint::cancelHint);
    m_window->ActivateHint(text, event->globalPos(), m_style);
    return true;
}

bool TBalloonHint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        switch (mode()) {
        case HintMode::Off:
            event->accept();
            return true;
        case HintMode::ToolTip:
            return false;
        case HintMode::Balloon:
            if (auto *widget = qobject_cast<QWidget *>(watched))
                return showBalloon(widget, static_cast<QHelpEvent *>(event));
            return false;
        }
    }
    // The toolkit sends a new tool-tip event only after the mouse has moved and rested again.
    if (event->type() == QEvent::MouseMove && m_answered)
        m_answered.clear();
    if (event->type() == QEvent::Hide && watched == m_hintWidget.data() && m_window->isVisible()) {
        // The balloon of a widget that goes away goes with it.
        cancelHint();
    }
    return false;
}
