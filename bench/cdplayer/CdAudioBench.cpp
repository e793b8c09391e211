// Figures of the CD device: CPU and wake-ups while a disc image plays through the sound layer, next to
// the same device idle with the disc stopped. The player's one-second poll runs throughout.
//
// The sound goes to SDL's disk driver (into /dev/null unless --capture names a file), which paces
// itself like a device; --driver picks another SDL driver (pulseaudio, alsa) to measure a real one.
#include "bench/support/LoadFigure.h"
#include "cdplayer/cdio/CdioDevice.h"
#include "platform/sound/SdlSound.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void figure(const char *what, int seconds)
{
    const LoadFigure load = LoadFigure::over(seconds);
    std::printf("  %-46s %7.3f%% of one core  %6.1f wakeups/s\n", what, load.cpuPercent,
                load.wakeupsPerSecond);
}

} // namespace

int main(int argc, char **argv)
{
    int seconds = 20;
    std::string driver = "disk", capture = "/dev/null";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::max(2, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--driver") && i + 1 < argc)
            driver = argv[++i];
        else if (!std::strcmp(argv[i], "--capture") && i + 1 < argc)
            capture = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--seconds N] [--driver NAME] [--capture FILE]\n", argv[0]);
            return 2;
        }
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString cue = dir.filePath("bench.cue");
    // Three tracks, long enough that the disc plays through the whole measurement.
    const QString length = QString::number(seconds + 5);
    if (QProcess::execute(QStringLiteral(HORAVOX_PYTHON),
                          {QStringLiteral(HORAVOX_MAKE_CD_IMAGE), cue, length, length, length}) != 0) {
        std::fprintf(stderr, "could not write the disc image\n");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);

    SdlSound sound;
    if (!sound.hasDevice())
        return 1;
    CdioDevice cd(sound);
    QTimer poll; // the player's poll: the mode and the position once a second
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        cd.mode();
        cd.position();
    });
    poll.start(1000);
    cd.open(cue.toStdString());
    for (int i = 0; i < 100 && cd.mode() != CdAudioDevice::Mode::Stopped; ++i)
        runFor(50);
    if (cd.mode() != CdAudioDevice::Mode::Stopped) {
        std::fprintf(stderr, "the image did not become ready\n");
        return 1;
    }

    std::printf("CD device on a disc image through SdlSound (SDL driver %s), %d s each\n", driver.c_str(),
                seconds);
    figure("idle: disc stopped, device parked", seconds);
    cd.play();
    runFor(500);
    figure("playing the disc image", seconds);
    std::printf("  goal while playing: under 2%% of one core\n");
    if (cd.mode() != CdAudioDevice::Mode::Playing) {
        std::fprintf(stderr, "the disc stopped during the measurement\n");
        return 1;
    }
    cd.stop();
    runFor(200);
    figure("stopped again", std::max(2, seconds / 4));
    return 0;
}
