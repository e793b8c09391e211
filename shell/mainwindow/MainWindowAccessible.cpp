// The toolkit leaves pop-up menus out of the accessibility tree (they are windows of their own and not
// children of the application); the main window takes its open menus in as children, so a screen
// reader that walks the tree finds them while they are open.
#include "shell/mainwindow/MainWindowAccessible.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QMetaObject>

namespace {

class Interface : public QAccessibleWidget
{
public:
    explicit Interface(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + static_cast<int>(menus().size());
    }

    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const QList<QMenu *> open = menus();
        return index - own < open.size() ? QAccessible::queryAccessibleInterface(open.at(index - own))
                                         : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int index = menus().indexOf(qobject_cast<QMenu *>(child->object()));
        return index >= 0 ? QAccessibleWidget::childCount() + index : QAccessibleWidget::indexOfChild(child);
    }

private:
    QList<QMenu *> menus() const
    {
        QList<QMenu *> open;
        for (QMenu *menu : widget()->findChildren<QMenu *>())
            if (menu->isVisible())
                open.append(menu);
        return open;
    }
};

// The main window's class, as the window installed it.
const QMetaObject *mainWindowClass = nullptr;

QAccessibleInterface *mainWindowInterface(const QString &, QObject *object)
{
    auto *window = qobject_cast<QWidget *>(object);
    if (window && mainWindowClass && window->metaObject()->inherits(mainWindowClass))
        return new Interface(window);
    return nullptr;
}

} // namespace

namespace MainWindowAccessible {

void install(const QMetaObject &windowClass)
{
    mainWindowClass = &windowClass;
    static const bool installed = [] {
        QAccessible::installFactory(mainWindowInterface);
        return true;
    }();
    (void)installed;
}

} // namespace MainWindowAccessible
