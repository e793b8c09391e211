// Marks spin fields and sends their value changes to the accessibility bridge.
#include "controls/widgets/AccessibleSpin.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QLineEdit>

namespace {

void sendValue(QObject *object, const QString &text)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(object, AccessibleSpin::value(text));
    QAccessible::updateAccessibility(&event);
}

} // namespace

namespace AccessibleSpin {

QVariant value(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == u'-' || trimmed.at(end) == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed.at(end).isDigit())
        ++end;
    bool ok = false;
    const int number = trimmed.left(end).toInt(&ok);
    return ok ? number : 0;
}

void mark(QLineEdit *edit, int minimum, int maximum)
{
    edit->setProperty(kMinimum, minimum);
    edit->setProperty(kMaximum, maximum);
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit](const QString &text) { sendValue(edit, text); });
}

void announceChanges(QAbstractSpinBox *box, int minimum, int maximum)
{
    box->setProperty(kMinimum, minimum);
    box->setProperty(kMaximum, maximum);
    if (auto *edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
        QObject::connect(edit, &QLineEdit::textChanged, box,
                         [box](const QString &text) { sendValue(box, text); });
}

} // namespace AccessibleSpin
