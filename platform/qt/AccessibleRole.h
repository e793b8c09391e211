// Gives a widget the role a screen reader should announce for it (a tool bar, a frame, an alert)
// where the toolkit would call it a filler or a plain panel.
#pragma once

#include <QAccessible>

class QString;
class QWidget;

namespace AccessibleRole {

// The widget is read with this role from now on (its name and description as usual).
void set(QWidget *widget, QAccessible::Role role);

// Sets the widget's description and tells the screen reader it changed, which reads it out when the
// widget has the focus (the toolkit's own setter sends no notice).
void describe(QWidget *widget, const QString &description);

// Has a screen reader say the text now, while the focus stays where it is: a notice of the window
// (an invisible notification child) is shown anew with the text as its name. Name and description
// changes are no use for this, the toolkit sending them without the new text.
void announce(QWidget *window, const QString &text);

} // namespace AccessibleRole
