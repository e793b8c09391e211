// How well one colour reads on another: the luminance contrast ratio of two RGB colours, 1 to 21.
#pragma once

#include "common/TColor.h"

#include <initializer_list>

// The relative luminance of an RGB colour (0x00BBGGRR), 0 for black to 1 for white, from its
// sRGB channels made linear.
double relativeLuminance(TColor rgb);

// (lighter + 0.05) / (darker + 0.05): the same whichever colour is given first. Text wants 4.5 and
// more against its background, lines and shapes that carry meaning 3.
double contrastRatio(TColor a, TColor b);

inline constexpr double kTextContrast = 4.5;
inline constexpr double kGraphicsContrast = 3.0;

// The colour to draw with on background: preferred when it reaches minimum there, else the first of
// alternatives that does, else black or white, whichever stands out more (one of them always
// reaches 4.5).
TColor readableColor(TColor preferred, TColor background, double minimum,
                     std::initializer_list<TColor> alternatives = {});
