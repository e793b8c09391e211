// The hot key's road, as the options dialog shows it.
#include "hotkey/widgets/HotKeyRouteNote.h"

#include "hotkey/HotKeyRoute.h"
#include "hotkey/MacroEngine.h"

namespace {
constexpr int kFollowMs = 500;
}

HotKeyRouteNote::HotKeyRouteNote(const MacroEngine &engine, QWidget *parent)
    : QLabel(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("HotKeyRoute"));
    setWordWrap(true);
    m_follow.setInterval(kFollowMs);
    connect(&m_follow, &QTimer::timeout, this, &HotKeyRouteNote::refresh);
    refresh();
}

void HotKeyRouteNote::showEvent(QShowEvent *event)
{
    refresh();
    // Only a desktop that may still answer or change the key is followed.
    if (m_engine.route().kind != HotKeyRoute::Kind::X11Grab)
        m_follow.start();
    QLabel::showEvent(event);
}

void HotKeyRouteNote::hideEvent(QHideEvent *event)
{
    m_follow.stop();
    QLabel::hideEvent(event);
}

void HotKeyRouteNote::refresh()
{
    QStringList lines;
    for (const std::string &line : HotKeyRouteText::lines(m_engine.route()))
        lines.push_back(QString::fromStdString(line));
    const QString text = lines.join(QLatin1Char('\n'));
    if (text != this->text())
        setText(text);
}
