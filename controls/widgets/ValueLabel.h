// A label that shows a value (a file name, a date, a folder) is read by a screen reader as its
// caption and the value it shows ("Wave file: NONE"), and again whenever the value changes.
#pragma once

class QLabel;
class QString;

namespace ValueLabel {

// The label is read as "caption: its text" from now on; its own accessible name is cleared.
void set(QLabel *label, const QString &caption);

} // namespace ValueLabel
