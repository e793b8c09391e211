// The captions are kept as a property of the label and answered by one interface factory; the label
// tells the bridge of each new text itself while it has no accessible name of its own.
#include "controls/widgets/ValueLabel.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

constexpr char kCaption[] = "horavoxValueCaption";

class Interface : public QAccessibleWidget
{
public:
    explicit Interface(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text which) const override
    {
        const auto *label = static_cast<const QLabel *>(widget());
        if (which == QAccessible::Name)
            return label->property(kCaption).toString() + QStringLiteral(": ") + label->text();
        if (which == QAccessible::Value)
            return label->text();
        return QAccessibleWidget::text(which);
    }
};

QAccessibleInterface *labelInterface(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    return label && label->property(kCaption).isValid() ? new Interface(label) : nullptr;
}

} // namespace

namespace ValueLabel {

void set(QLabel *label, const QString &caption)
{
    static const bool installed = [] {
        QAccessible::installFactory(labelInterface);
        return true;
    }();
    (void)installed;
    label->setAccessibleName(QString());
    label->setProperty(kCaption, caption);
    // An interface the toolkit made for the label before (a change of its text makes one) is dropped,
    // so the next question gets this one.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(label))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace ValueLabel
