// The pictures on the speed bar's seven buttons, drawn in code so they stay sharp at any scale.
#pragma once

#include <QIcon>

enum class SpeedPicture { Options, Alarms, CdPlayer, Timers, About, Help, Exit };

QIcon speedButtonPicture(SpeedPicture picture, qreal devicePixelRatio = 1.0);
