// The factory that gives text fields and spin boxes the program's own accessible interfaces.
#include "controls/widgets/TextAccessible.h"

#include "controls/widgets/LineEditAccessible.h"
#include "controls/widgets/SpinBoxAccessible.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

namespace {

QAccessibleInterface *textInterface(const QString &, QObject *object)
{
    if (auto *box = qobject_cast<QAbstractSpinBox *>(object))
        return new SpinBoxAccessible(box);
    if (auto *edit = qobject_cast<QLineEdit *>(object)) {
        // A spin box's own field is read through the spin box, as the toolkit does it.
        if (qobject_cast<QAbstractSpinBox *>(edit->parent()))
            return nullptr;
        return new LineEditAccessible(edit);
    }
    return nullptr;
}

} // namespace

namespace TextAccessible {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(textInterface);
        return true;
    }();
    (void)installed;
}

} // namespace TextAccessible
