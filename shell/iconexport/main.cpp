// horavox-export-icon <folder> <name>: writes the program's icon as the desktop's icon theme keeps it,
// <folder>/scalable/apps/<name>.svg and <folder>/<N>x<N>/apps/<name>.png for the usual sizes.
#include "shell/mainwindow/AppIcon.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: horavox-export-icon <folder> <name>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString scalable = folder + QStringLiteral("/scalable/apps");
    QFile svg(scalable + QLatin1Char('/') + name + QStringLiteral(".svg"));
    if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        svg.write(appIconSvg().toUtf8()) < 0 || !svg.flush()) {
        std::fprintf(stderr, "horavox-export-icon: %s cannot be written\n", qPrintable(svg.fileName()));
        return 1;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString apps = folder + QStringLiteral("/%1x%1/apps").arg(size);
        const QString png = apps + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(apps) || !appIconImage(size).save(png, "PNG")) {
            std::fprintf(stderr, "horavox-export-icon: %s cannot be written\n", qPrintable(png));
            return 1;
        }
    }
    return 0;
}
