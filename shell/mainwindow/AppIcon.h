// The program's icon: a small clock face, drawn from one description for the window icon, the
// desktop's PNG sizes and the scalable SVG file.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

QIcon makeAppIcon();
// The icon at size x size pixels on a transparent background.
QImage appIconImage(int size);
// The same picture as an SVG document with a 64 x 64 view box.
QString appIconSvg();
