// Help context numbers: every window and control carries one, and F1 or a Help button opens its topic.
#pragma once

class QAbstractButton;
class QObject;
class QWidget;

namespace HelpContext {

// The contents topic: the main window's Help button and any number without a topic of its own.
inline constexpr int kContents = 0;

// Gives a window or control its help context number (0 takes it away).
void set(QWidget *widget, int context);
// The number the widget carries itself, 0 when none.
int own(const QWidget *widget);
// The nearest number: the widget's own, else its parent's, outward to its window and, unless that is
// a dialog, the window's owner; kContents when none carries one.
int nearest(const QWidget *widget);

// Opens the help window at the topic of a context number.
void show(int context);
// A Help button: a click opens the topic of its own nearest number.
void connectButton(QAbstractButton *button);

// Makes F1 open the nearest topic of the focused control in every window of the program. Installed
// once, on the application object.
void installF1(QObject *application);

} // namespace HelpContext
