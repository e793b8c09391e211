// The spin edit of the alarm editor's interval: digits and signs only, as the old spin edit took them.
#include "alarms/widgets/SpinEdit.h"

#include "controls/widgets/AccessibleSpin.h"

#include <QLineEdit>

#include <cstdlib>

SpinEdit::SpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setAccelerated(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    lineEdit()->setMaxLength(m_maxLength);
    // Its owner sets the text: a screen reader is told each new number.
    AccessibleSpin::announceChanges(this, 1, 59);
}

void SpinEdit::setMaxLength(int length)
{
    m_maxLength = length;
    lineEdit()->setMaxLength(length);
}

void SpinEdit::stepBy(int steps)
{
    for (int i = 0; i < std::abs(steps); ++i)
        emit stepped(steps > 0 ? 1 : -1);
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    // The owner keeps the count within its bounds.
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    if (input.size() > m_maxLength)
        return QValidator::Invalid;
    for (const QChar c : input)
        if (!c.isDigit() && c != u'+' && c != u'-')
            return QValidator::Invalid;
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString &) const {}
