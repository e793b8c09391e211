// What the CD player's windows make alike: their push buttons, and texts from the catalogue's bytes.
#pragma once

#include <QString>

#include <string>

class QPushButton;
class QRect;
class QWidget;

namespace PlayerControls {

// A push button with its object name, hint and place; its accessible name is its caption without the
// shortcut mark. Enter goes to the window's default button, not to the button that has the focus.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, const QString &hint,
                        const QRect &place);

// A stored text (UTF-8; bytes that are not, shown as replacement characters).
inline QString fromBytes(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace PlayerControls
