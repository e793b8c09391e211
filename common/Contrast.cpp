// The luminance contrast of two colours, as screen readers' users and their checkers measure it.
#include "common/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linearChannel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;

} // namespace

double relativeLuminance(TColor rgb)
{
    const int red = rgb & 0xFF, green = (rgb >> 8) & 0xFF, blue = (rgb >> 16) & 0xFF;
    return 0.2126 * linearChannel(red) + 0.7152 * linearChannel(green) + 0.0722 * linearChannel(blue);
}

double contrastRatio(TColor a, TColor b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor readableColor(TColor preferred, TColor background, double minimum,
                     std::initializer_list<TColor> alternatives)
{
    if (contrastRatio(preferred, background) >= minimum)
        return preferred;
    for (const TColor c : alternatives) {
        if (contrastRatio(c, background) >= minimum)
            return c;
    }
    return contrastRatio(kBlack, background) >= contrastRatio(kWhite, background) ? kBlack : kWhite;
}
