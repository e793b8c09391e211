// Spin fields for a screen reader: a number field that Up and Down (or arrows beside it) step is read
// as a spin button with a number value, and every change of its number is sent as a new value, so
// the reader says each step.
#pragma once

#include <QVariant>

class QAbstractSpinBox;
class QLineEdit;
class QString;

namespace AccessibleSpin {

// The properties that mark a text field as a spin field and give its range.
inline constexpr char kMinimum[] = "horavoxSpinMinimum";
inline constexpr char kMaximum[] = "horavoxSpinMaximum";

// The number a field shows: its leading sign and digits ("06" is 6, "" or "-" is 0).
QVariant value(const QString &text);

// Marks a text field that its owner steps as a spin field between minimum and maximum.
void mark(QLineEdit *edit, int minimum, int maximum);

// A spin box whose text its owner sets (it keeps no value of its own): each change of the text is
// sent as a new value.
void announceChanges(QAbstractSpinBox *box, int minimum, int maximum);

} // namespace AccessibleSpin
