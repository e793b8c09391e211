// The pictures on the timers' own speed buttons (Help has the main window's), drawn in code so they
// stay sharp at any scale.
#pragma once

#include <QIcon>

enum class TimerPicture { Money, RunPause, Finished, Wave };

// 18 × 18 logical pixels. RunPause has two: a start arrow while up, pause bars while down.
QIcon timerPicture(TimerPicture picture, qreal devicePixelRatio = 1.0);
