// The help context is a dynamic property, so any widget can carry one without a class of its own.
#include "platform/help/HelpContext.h"

#include "platform/help/HelpWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

constexpr const char *kProperty = "helpContext";

// F1 anywhere in the program: the topic of the focused control, else of the widget the key went to.
class F1Filter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim the key so that no shortcut of a window takes it first.
            event->accept();
            return true;
        }
        QWidget *focus = QApplication::focusWidget();
        HelpContext::show(
            HelpContext::nearest(focus && focus->window() == widget->window() ? focus : widget));
        return true;
    }
};

} // namespace

namespace HelpContext {

void set(QWidget *widget, int context)
{
    if (widget)
        widget->setProperty(kProperty, context == 0 ? QVariant() : QVariant(context));
}

int own(const QWidget *widget)
{
    return widget ? widget->property(kProperty).toInt() : 0;
}

int nearest(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const int context = own(w))
            return context;
        // A dialog's help stays within it: past it lies the window that opened it, another topic.
        if (w->isWindow() && w->windowType() == Qt::Dialog)
            break;
    }
    return kContents;
}

void show(int context)
{
    HelpWindow::showTopic(context);
}

void connectButton(QAbstractButton *button)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { show(nearest(button)); });
}

void installF1(QObject *application)
{
    static QPointer<F1Filter> filter;
    if (filter)
        return;
    filter = new F1Filter(application);
    application->installEventFilter(filter);
}

} // namespace HelpContext
