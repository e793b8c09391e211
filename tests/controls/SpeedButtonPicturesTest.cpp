// The speed bar's pictures on a light and a dark bar: the lines that give each its shape stand out.
#include "controls/widgets/SpeedButtonPictures.h"

#include "common/Contrast.h"
#include "tests/support/TestApplication.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TColor value(QRgb c)
{
    return TColor(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
}

// Of the picture's outline (its pixels beside an uncovered one), the share that reads at 3:1 on the
// bar's face: the outline is what shows the shape.
double readableOutline(SpeedPicture picture, const QPalette &palette)
{
    const QColor face = palette.color(QPalette::Window);
    const QPixmap pixmap = speedButtonPicture(picture, 1.0, palette).pixmap(18, 18);
    const QImage alpha = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(face);
    QPainter(&image).drawPixmap(0, 0, pixmap);
    const auto covered = [&](int x, int y) {
        return alpha.rect().contains(x, y) && qAlpha(alpha.pixel(x, y)) >= 128;
    };
    int outline = 0, readable = 0;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            if (!covered(x, y) ||
                (covered(x - 1, y) && covered(x + 1, y) && covered(x, y - 1) && covered(x, y + 1)))
                continue;
            ++outline;
            if (contrastRatio(value(image.pixel(x, y)), value(face.rgb())) >= kGraphicsContrast)
                ++readable;
        }
    }
    return outline ? double(readable) / outline : 0;
}

QPalette barPalette(const QColor &face, const QColor &text)
{
    QPalette p;
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::WindowText, text);
    return p;
}

} // namespace

TEST(SpeedButtonPictures, EachPictureReadsOnALightAndADarkBar)
{
    testApplication();
    const QPalette light = barPalette(QColor(239, 239, 239), Qt::black);
    const QPalette dark = barPalette(QColor(53, 53, 53), QColor(238, 238, 238));
    const QPalette grey = barPalette(QColor(192, 192, 192), Qt::black);
    const SpeedPicture pictures[] = {SpeedPicture::Options, SpeedPicture::Alarms, SpeedPicture::CdPlayer,
                                     SpeedPicture::Timers,  SpeedPicture::About,  SpeedPicture::Help,
                                     SpeedPicture::Exit};
    for (const SpeedPicture picture : pictures) {
        for (const QPalette &bar : {light, dark, grey})
            // Half the outline at least: anti-aliased edges blend into the face.
            EXPECT_GE(readableOutline(picture, bar), 0.5)
                << "picture " << int(picture) << " on " << bar.color(QPalette::Window).name().toStdString();
    }
}
