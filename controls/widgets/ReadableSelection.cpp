// Fusion's light palette draws selections white on mid blue (3.7:1); a desktop's scheme may do worse.
// The program keeps the highlight and changes only the colour of the text on it.
#include "controls/widgets/ReadableSelection.h"

#include "common/Contrast.h"
#include "controls/widgets/ColorResolve.h"

#include <QApplication>
#include <QEvent>

namespace {

class PaletteWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            mendApplication();
        return false;
    }

public:
    static void mendApplication()
    {
        const QPalette now = QApplication::palette();
        const QPalette better = ReadableSelection::mended(now);
        // Setting it sends this event again; by then nothing differs.
        if (better != now)
            QApplication::setPalette(better);
    }
};

} // namespace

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

void install()
{
    static const bool installed = [] {
        qApp->installEventFilter(new PaletteWatch(qApp));
        return true;
    }();
    (void)installed;
    PaletteWatch::mendApplication();
}

} // namespace ReadableSelection
