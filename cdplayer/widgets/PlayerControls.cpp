// The push buttons of the CD player's windows.
#include "cdplayer/widgets/PlayerControls.h"

#include <QPushButton>

namespace PlayerControls {

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, const QString &hint,
                        const QRect &place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

} // namespace PlayerControls
