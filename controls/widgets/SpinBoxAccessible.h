// A spin box as a screen reader reads it: a spin button with its name and the number it shows, and
// the text of its field answered by the program's own text interface (the toolkit's spin box made a
// text interface of its own for its field, which hangs as the toolkit's text fields do).
#pragma once

#include "controls/widgets/LineEditAccessible.h"

#include <QAccessibleWidget>
#include <memory>

class QAbstractSpinBox;

class SpinBoxAccessible : public QAccessibleWidget,
                          public QAccessibleValueInterface,
                          public QAccessibleTextInterface
{
public:
    explicit SpinBoxAccessible(QAbstractSpinBox *box);
    ~SpinBoxAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text which) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QAbstractSpinBox *box() const;
    // The text interface of the box's own field, made on first use (the field exists from the start).
    QAccessibleTextInterface *field() const;
    QVariant bound(const char *property, const char *marked) const;

    mutable std::unique_ptr<LineEditAccessible> m_field;
};
