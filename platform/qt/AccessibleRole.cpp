// The roles are kept as a property of the widget and answered by one interface factory.
#include "platform/qt/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr char kRole[] = "horavoxAccessibleRole";

QAccessibleInterface *roleInterface(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kRole);
    return role.isValid() ? new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()))
                          : nullptr;
}

} // namespace

namespace AccessibleRole {

void set(QWidget *widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(roleInterface);
        return true;
    }();
    (void)installed;
    widget->setProperty(kRole, static_cast<int>(role));
    // An interface made for the widget before (a change of its name makes one) is dropped, so the
    // next question gets one with the role.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void describe(QWidget *widget, const QString &description)
{
    widget->setAccessibleDescription(description);
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void announce(QWidget *window, const QString &text)
{
    auto *notice =
        window->findChild<QWidget *>(QStringLiteral("ScreenReaderNotice"), Qt::FindDirectChildrenOnly);
    if (!notice) {
        notice = new QWidget(window);
        notice->setObjectName(QStringLiteral("ScreenReaderNotice"));
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice->setFocusPolicy(Qt::NoFocus);
        notice->setGeometry(0, 0, 1, 1);
        set(notice, QAccessible::Notification);
    }
    notice->hide();
    notice->setAccessibleName(text);
    notice->show();
}

} // namespace AccessibleRole
