// Turns a stored colour into one to paint with: RGB values as they are, system colours from the palette.
#pragma once

#include "common/TColor.h"

#include <QColor>
#include <QPalette>

// System colours are looked up in the active group of palette each time something is drawn, so a
// changed desktop palette shows at the next paint. An unknown system colour number gives WindowText.
QColor ColorToRGB(TColor c, const QPalette &palette);

// The same colour as a plain RGB TColor (0x00BBGGRR), for comparing colours as the screen shows them.
TColor colorToRgbValue(TColor c, const QPalette &palette);
