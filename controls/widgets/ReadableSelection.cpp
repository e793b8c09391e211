// Fusion's light palette draws selections white on mid blue (3.7:1); a desktop's scheme may do worse.
// The program keeps the highlight and changes only the colour of the text on it.
#include "controls/widgets/ReadableSelection.h"

#include "common/Contrast.h"
#include "controls/widgets/ColorResolve.h"

#include <QApplication>

namespace ReadableSelection {

QPalette mended(const QPalette &palette)
{
    QPalette p = palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor highlight = palette.color(group, QPalette::Highlight);
        const QColor text = palette.color(group, QPalette::HighlightedText);
        const QColor readable =
            readableOn(text, highlight, kTextContrast, {palette.color(group, QPalette::Text)});
        if (readable != text)
            p.setColor(group, QPalette::HighlightedText, readable);
    }
    return p;
}

void mendApplication()
{
    const QPalette now = QApplication::palette();
    const QPalette better = mended(now);
    // Setting it tells every window of a new palette once more; by then nothing differs.
    if (better != now)
        QApplication::setPalette(better);
}

} // namespace ReadableSelection
