// ReadableSelection: selected text reads on its highlight whatever palette the desktop gives.
#pragma once

#include <QPalette>

namespace ReadableSelection {

// The palette with its highlighted text kept where it reaches 4.5:1 on the highlight, else the
// palette's own text colour where that does, else black or white (active and inactive groups).
QPalette mended(const QPalette &palette);

// Mends the application's palette; the main window calls it again whenever the palette changes.
void mendApplication();

} // namespace ReadableSelection
