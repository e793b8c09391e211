// The locale's short time format through QLocale.
#include "voice/QtShortTime.h"

#include <QLocale>
#include <QTime>

std::string QtShortTime(const std::string &language, int hour, int minute)
{
    const QLocale locale(QString::fromStdString(language));
    return locale.toString(QTime(hour, minute), QLocale::ShortFormat).toStdString();
}
