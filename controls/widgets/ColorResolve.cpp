// The palette roles that stand for the old desktop's system colours.
#include "controls/widgets/ColorResolve.h"

#include "common/Contrast.h"

#include <array>

namespace {

struct RoleOf
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Indexed by system colour number; each the palette role that paints the same part of a window.
constexpr std::array<RoleOf, 25> kRoles = {{
    {QPalette::Active, QPalette::Button},            // 0 scroll bar
    {QPalette::Active, QPalette::Window},            // 1 desktop background
    {QPalette::Active, QPalette::Highlight},         // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},       // 3 inactive caption
    {QPalette::Active, QPalette::Window},            // 4 menu
    {QPalette::Active, QPalette::Base},              // 5 window background
    {QPalette::Active, QPalette::WindowText},        // 6 window frame
    {QPalette::Active, QPalette::WindowText},        // 7 menu text
    {QPalette::Active, QPalette::Text},              // 8 window text
    {QPalette::Active, QPalette::HighlightedText},   // 9 caption text
    {QPalette::Active, QPalette::Window},            // 10 active border
    {QPalette::Active, QPalette::Window},            // 11 inactive border
    {QPalette::Active, QPalette::Dark},              // 12 application workspace
    {QPalette::Active, QPalette::Highlight},         // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},   // 14 highlighted text
    {QPalette::Active, QPalette::Button},            // 15 button face
    {QPalette::Active, QPalette::Dark},              // 16 button shadow
    {QPalette::Disabled, QPalette::WindowText},      // 17 grey text
    {QPalette::Active, QPalette::ButtonText},        // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    {QPalette::Active, QPalette::Light},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow},            // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},       // 23 hint text
    {QPalette::Active, QPalette::ToolTipBase},       // 24 hint background
}};

} // namespace

QColor ColorToRGB(TColor c, const QPalette &palette)
{
    if (!isSystemColor(c))
        return QColor(redOf(c), greenOf(c), blueOf(c));
    const int index = systemColorIndex(c);
    if (index < 0 || index >= static_cast<int>(kRoles.size()))
        return palette.color(QPalette::Active, QPalette::WindowText);
    const RoleOf &r = kRoles[static_cast<std::size_t>(index)];
    QColor resolved = palette.color(r.group, r.role);
    resolved.setAlpha(255);
    return resolved;
}

TColor colorToRgbValue(TColor c, const QPalette &palette)
{
    const QColor q = ColorToRGB(c, palette);
    return rgbColor(q.red(), q.green(), q.blue());
}

QColor readableOn(const QColor &preferred, const QColor &background, double minimum,
                  std::initializer_list<QColor> alternatives)
{
    const auto value = [](const QColor &c) { return TColor(c.red() | (c.green() << 8) | (c.blue() << 16)); };
    const TColor want = value(preferred), on = value(background);
    if (contrastRatio(want, on) >= minimum)
        return preferred;
    for (const QColor &c : alternatives) {
        if (contrastRatio(value(c), on) >= minimum)
            return c;
    }
    const TColor chosen = readableColor(want, on, minimum);
    return QColor(chosen & 0xFF, (chosen >> 8) & 0xFF, (chosen >> 16) & 0xFF);
}
