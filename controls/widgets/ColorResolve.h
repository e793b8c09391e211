// Turns a stored colour into one to paint with (system colours from the palette), and picks colours that read.
#pragma once

#include "common/TColor.h"

#include <QColor>
#include <QPalette>

#include <initializer_list>

// System colours are looked up in the active group of palette each time something is drawn, so a
// changed desktop palette shows at the next paint. An unknown system colour number gives WindowText.
QColor ColorToRGB(TColor c, const QPalette &palette);

// The same colour as a plain RGB TColor (0x00BBGGRR), for comparing colours as the screen shows them.
TColor colorToRgbValue(TColor c, const QPalette &palette);

// The colour to draw with on background: preferred where it reaches the contrast minimum (see
// common/Contrast.h), else the first alternative that does, else black or white.
QColor readableOn(const QColor &preferred, const QColor &background, double minimum,
                  std::initializer_list<QColor> alternatives = {});
