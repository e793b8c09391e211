// The program's own accessible text field, answering every text query with TextSegments.
#include "controls/widgets/LineEditAccessible.h"

#include "controls/widgets/AccessibleSpin.h"
#include "controls/widgets/TextSegments.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

LineEditAccessible::LineEditAccessible(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText)
{}

QLineEdit *LineEditAccessible::lineEdit() const
{
    return static_cast<QLineEdit *>(widget());
}

void *LineEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface *>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface *>(this);
    case QAccessible::ValueInterface:
        return isSpin() ? static_cast<QAccessibleValueInterface *>(this) : nullptr;
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QAccessible::Role LineEditAccessible::role() const
{
    return isSpin() ? QAccessible::SpinBox : QAccessible::EditableText;
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const QLineEdit *edit = lineEdit();
    state.editable = !edit->isReadOnly();
    state.readOnly = edit->isReadOnly();
    state.passwordEdit = edit->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    state.focusable = edit->focusPolicy() != Qt::NoFocus;
    return state;
}

QString LineEditAccessible::text(QAccessible::Text which) const
{
    QString out;
    if (which == QAccessible::Value) {
        const QLineEdit *edit = lineEdit();
        if (edit->echoMode() == QLineEdit::Normal)
            out = edit->text();
        else if (edit->echoMode() != QLineEdit::NoEcho)
            out = QString(edit->text().size(), u'*');
    }
    if (out.isEmpty())
        out = QAccessibleWidget::text(which);
    if (out.isEmpty() && which == QAccessible::Description)
        out = lineEdit()->placeholderText();
    return out;
}

void LineEditAccessible::setText(QAccessible::Text which, const QString &text)
{
    if (which != QAccessible::Value) {
        QAccessibleWidget::setText(which, text);
        return;
    }
    if (lineEdit()->isReadOnly())
        return;
    QString candidate = text;
    int position = static_cast<int>(candidate.size());
    if (const QValidator *validator = lineEdit()->validator();
        validator && validator->validate(candidate, position) != QValidator::Acceptable)
        return;
    lineEdit()->setText(candidate);
}

void LineEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText())
        return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = lineEdit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const
{
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int start = offsetOf(startOffset);
    lineEdit()->setSelection(start, offsetOf(endOffset) - start);
}

int LineEditAccessible::cursorPosition() const
{
    return lineEdit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    lineEdit()->setCursorPosition(offsetOf(position));
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    const QString all = readable();
    const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    const int end = endOffset < 0 ? static_cast<int>(all.size())
                                  : std::clamp(endOffset, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
}

namespace {

QString answer(const QString &text, TextSegments::Span span, int *startOffset, int *endOffset)
{
    *startOffset = span.start;
    *endOffset = span.end;
    return span.start < 0 ? QString() : text.mid(span.start, span.end - span.start);
}

} // namespace

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const
{
    const QString all = readable();
    return answer(all, TextSegments::before(all, offset == -2 ? cursorPosition() : offset, boundaryType),
                  startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    const QString all = readable();
    return answer(all, TextSegments::after(all, offset == -2 ? cursorPosition() : offset, boundaryType),
                  startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int *startOffset, int *endOffset) const
{
    const QString all = readable();
    return answer(all, TextSegments::at(all, offset == -2 ? cursorPosition() : offset, boundaryType),
                  startOffset, endOffset);
}

int LineEditAccessible::characterCount() const
{
    return static_cast<int>(lineEdit()->text().size());
}

QRect LineEditAccessible::characterRect(int offset) const
{
    // Where the text starts in the field, as the style lays it out, then the advance of what comes before.
    const QLineEdit *edit = lineEdit();
    QStyleOptionFrame option;
    option.initFrom(edit);
    const QRect contents = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    const QString shown = edit->displayText();
    const int at = std::clamp(offset, 0, static_cast<int>(shown.size()));
    const QFontMetrics metrics(edit->font());
    const int x = contents.left() + metrics.horizontalAdvance(shown.left(at));
    const int width = at < shown.size() ? metrics.horizontalAdvance(shown.at(at)) : 1;
    const int y = contents.top() + (contents.height() - metrics.height()) / 2;
    return QRect(edit->mapToGlobal(QPoint(x, y)), QSize(width, metrics.height()));
}

int LineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = lineEdit()->mapFromGlobal(point);
    if (!lineEdit()->rect().contains(local))
        return -1;
    return lineEdit()->cursorPositionAt(local);
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    lineEdit()->setCursorPosition(offsetOf(endIndex));
    lineEdit()->setCursorPosition(offsetOf(startIndex));
}

QString LineEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    const int start = offsetOf(startOffset);
    const int end = std::max(start, offsetOf(endOffset));
    QString changed = lineEdit()->text();
    changed.replace(start, end - start, text);
    setText(QAccessible::Value, changed);
}

QVariant LineEditAccessible::currentValue() const
{
    return AccessibleSpin::value(lineEdit()->text());
}

void LineEditAccessible::setCurrentValue(const QVariant &value)
{
    setText(QAccessible::Value, QString::number(value.toInt()));
}

QVariant LineEditAccessible::maximumValue() const
{
    return lineEdit()->property(AccessibleSpin::kMaximum);
}

QVariant LineEditAccessible::minimumValue() const
{
    return lineEdit()->property(AccessibleSpin::kMinimum);
}

QVariant LineEditAccessible::minimumStepSize() const
{
    return 1;
}

bool LineEditAccessible::isSpin() const
{
    return lineEdit()->property(AccessibleSpin::kMinimum).isValid();
}

QString LineEditAccessible::readable() const
{
    return lineEdit()->echoMode() == QLineEdit::Normal ? lineEdit()->text() : QString();
}

int LineEditAccessible::offsetOf(int offset) const
{
    const int size = characterCount();
    return offset < 0 ? size : std::min(offset, size);
}
