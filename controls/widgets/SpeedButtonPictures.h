// The pictures on the speed bar's seven buttons, drawn in code so they stay sharp at any scale.
#pragma once

#include <QIcon>
#include <QPalette>

enum class SpeedPicture { Options, Alarms, CdPlayer, Timers, About, Help, Exit };

// The lines that carry a picture's shape reach 3:1 against the palette's window colour, the bar's face;
// where the designed colour does not, they take the palette's text colour (or black or white).
QIcon speedButtonPicture(SpeedPicture picture, qreal devicePixelRatio = 1.0,
                         const QPalette &palette = QPalette());
