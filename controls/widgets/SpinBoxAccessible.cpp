// The program's own accessible spin box: value from the box (or from its text), text from its field.
#include "controls/widgets/SpinBoxAccessible.h"

#include "controls/widgets/AccessibleSpin.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

SpinBoxAccessible::SpinBoxAccessible(QAbstractSpinBox *box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

SpinBoxAccessible::~SpinBoxAccessible() = default;

QAbstractSpinBox *SpinBoxAccessible::box() const
{
    return static_cast<QAbstractSpinBox *>(widget());
}

QAccessibleTextInterface *SpinBoxAccessible::field() const
{
    if (!m_field) {
        auto *edit = box()->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        if (!edit)
            return nullptr;
        m_field = std::make_unique<LineEditAccessible>(edit);
    }
    return m_field.get();
}

void *SpinBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    if (type == QAccessible::TextInterface)
        return field() ? static_cast<QAccessibleTextInterface *>(this) : nullptr;
    return QAccessibleWidget::interface_cast(type);
}

QString SpinBoxAccessible::text(QAccessible::Text which) const
{
    if (which == QAccessible::Value)
        return box()->text();
    return QAccessibleWidget::text(which);
}

QVariant SpinBoxAccessible::currentValue() const
{
    // A box that keeps a number (the toolkit's integer spin box) says it; one whose owner only sets
    // its text is read from the text.
    const QVariant kept = box()->property("value");
    return kept.isValid() ? kept : AccessibleSpin::value(box()->text());
}

void SpinBoxAccessible::setCurrentValue(const QVariant &value)
{
    if (box()->property("value").isValid())
        box()->setProperty("value", value);
}

QVariant SpinBoxAccessible::bound(const char *property, const char *marked) const
{
    const QVariant kept = box()->property(property);
    return kept.isValid() ? kept : box()->property(marked);
}

QVariant SpinBoxAccessible::maximumValue() const
{
    return bound("maximum", AccessibleSpin::kMaximum);
}

QVariant SpinBoxAccessible::minimumValue() const
{
    return bound("minimum", AccessibleSpin::kMinimum);
}

QVariant SpinBoxAccessible::minimumStepSize() const
{
    const QVariant step = box()->property("singleStep");
    return step.isValid() ? step : QVariant(1);
}

void SpinBoxAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    field()->selection(selectionIndex, startOffset, endOffset);
}

int SpinBoxAccessible::selectionCount() const
{
    return field()->selectionCount();
}

void SpinBoxAccessible::addSelection(int startOffset, int endOffset)
{
    field()->addSelection(startOffset, endOffset);
}

void SpinBoxAccessible::removeSelection(int selectionIndex)
{
    field()->removeSelection(selectionIndex);
}

void SpinBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    field()->setSelection(selectionIndex, startOffset, endOffset);
}

int SpinBoxAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void SpinBoxAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString SpinBoxAccessible::text(int startOffset, int endOffset) const
{
    return field()->text(startOffset, endOffset);
}

QString SpinBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    return field()->textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString SpinBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int *startOffset, int *endOffset) const
{
    return field()->textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString SpinBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int *startOffset, int *endOffset) const
{
    return field()->textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int SpinBoxAccessible::characterCount() const
{
    return field()->characterCount();
}

QRect SpinBoxAccessible::characterRect(int offset) const
{
    return field()->characterRect(offset);
}

int SpinBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    return field()->offsetAtPoint(point);
}

void SpinBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    field()->scrollToSubstring(startIndex, endIndex);
}

QString SpinBoxAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    return field()->attributes(offset, startOffset, endOffset);
}
