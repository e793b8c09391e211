// The clocks are read as static text: a screen reader announces their name, the time, and its changes.
#include "controls/widgets/ClockAccessible.h"

#include "controls/widgets/AnaClock.h"
#include "controls/widgets/ClockPanel.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface *clockInterface(const QString &, QObject *object)
{
    if (auto *panel = qobject_cast<ClockPanel *>(object))
        return new QAccessibleWidget(panel, QAccessible::StaticText);
    if (auto *analog = qobject_cast<TAnalogClock *>(object))
        return new QAccessibleWidget(analog, QAccessible::StaticText);
    return nullptr;
}

} // namespace

namespace ClockAccessible {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(clockInterface);
        return true;
    }();
    (void)installed;
}

} // namespace ClockAccessible
