// Figures of the CD device: CPU and wake-ups while a disc plays through the sound layer, next to the
// same device idle with the disc stopped, for a raw disc image (a .bin with its cue sheet), the same
// image read through libcdio (its .toc sheet) and a rip of the same disc to one FLAC file; then the
// process's private memory while each plays, every 10 s, after Stop, and once the device is closed.
// The player's one-second poll runs throughout.
//
// The sound goes to SDL's disk driver (into /dev/null unless --capture names a file), which paces
// itself like a device; --driver picks another SDL driver (pulseaudio, alsa) to measure a real one.
// --minutes sets how long each disc plays for the memory figures (1 unless given; 10 is the goal's);
// --disc raw, toc or flac measures that disc alone.
#include "bench/support/LoadFigure.h"
#include "cdplayer/cdio/CdioDevice.h"
#include "platform/sound/SdlSound.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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

// Private memory of the process: pages only it has written (heap, stacks, libraries' data).
double privateMiB()
{
    std::ifstream in("/proc/self/smaps_rollup");
    std::string key;
    long kib = 0;
    while (in >> key) {
        if (key == "Private_Dirty:") {
            in >> kib;
            break;
        }
        in.ignore(1 << 16, '\n');
    }
    return kib / 1024.0;
}

bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The disc as tools/make-cd-image wrote it, as one FLAC file with a cue sheet that names it.
bool makeFlacRip(const QString &cue, const QString &bin, const QString &flacCue)
{
    const QString flac = QFileInfo(flacCue).path() + QStringLiteral("/disc.flac");
    if (!run(QStringLiteral("flac"),
             {"--silent", "--force", "--force-raw-format", "--endian=little", "--sign=signed", "--channels=2",
              "--bps=16", "--sample-rate=44100", "-o", flac, bin}))
        return false;
    QFile in(cue), out(flacCue);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("\"bench.bin\" BINARY"), QStringLiteral("\"disc.flac\" WAVE"));
    return out.write(text.toUtf8()) > 0;
}

bool waitForMode(CdioDevice &cd, CdAudioDevice::Mode mode)
{
    for (int i = 0; i < 200 && cd.mode() != mode; ++i)
        runFor(50);
    return cd.mode() == mode;
}

} // namespace

int main(int argc, char **argv)
{
    int seconds = 20, minutes = 1;
    std::string driver = "disk", capture = "/dev/null", only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::max(2, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc)
            minutes = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--driver") && i + 1 < argc)
            driver = argv[++i];
        else if (!std::strcmp(argv[i], "--capture") && i + 1 < argc)
            capture = argv[++i];
        else if (!std::strcmp(argv[i], "--disc") && i + 1 < argc)
            only = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: %s [--seconds N] [--minutes M] [--disc raw|toc|flac] [--driver NAME] "
                         "[--capture FILE]\n",
                         argv[0]);
            return 2;
        }
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString cue = dir.filePath("bench.cue"), flacCue = dir.filePath("flac.cue");
    // Three tracks, long enough that the disc plays through the CPU measurement; the memory run plays
    // the disc again whenever it ends.
    const QString length = QString::number(std::max(seconds + 5, 60));
    if (!run(QStringLiteral(HORAVOX_PYTHON),
             {QStringLiteral(HORAVOX_MAKE_CD_IMAGE), cue, length, length, length, QStringLiteral("--toc")}) ||
        !makeFlacRip(cue, dir.filePath("bench.bin"), flacCue)) {
        std::fprintf(stderr, "could not write the disc image and its FLAC rip (is flac installed?)\n");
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

    struct Disc
    {
        const char *key;
        const char *name;
        QString path;
    };
    std::vector<Disc> discs = {{"raw", "raw image (.bin and .cue)", cue},
                               {"toc", "the image through libcdio (.toc)", dir.filePath("bench.toc")},
                               {"flac", "FLAC rip (one .flac and .cue)", flacCue}};
    if (!only.empty())
        std::erase_if(discs, [&](const Disc &disc) { return disc.key != only; });

    std::printf("CD device through SdlSound (SDL driver %s), %d s each\n", driver.c_str(), seconds);
    for (const Disc &disc : discs) {
        cd.open(disc.path.toStdString());
        if (!waitForMode(cd, CdAudioDevice::Mode::Stopped)) {
            std::fprintf(stderr, "%s did not become ready: %s\n", disc.name,
                         cd.takeError().value_or("").c_str());
            return 1;
        }
        std::printf("%s\n", disc.name);
        figure("idle: disc stopped, device parked", seconds);
        cd.play();
        runFor(500);
        figure("playing", seconds);
        if (cd.mode() != CdAudioDevice::Mode::Playing) {
            std::fprintf(stderr, "the disc stopped during the measurement\n");
            return 1;
        }
        cd.stop();
        runFor(200);
        figure("stopped again", std::max(2, seconds / 4));
    }
    std::printf("  goal while playing: under 2%% of one core\n");
    cd.close();

    if (minutes == 0)
        return 0;
    std::printf("\nPrivate memory (Private_Dirty), MiB, while each disc plays for %d min\n", minutes);
    for (const Disc &disc : discs) {
        cd.open(disc.path.toStdString());
        if (!waitForMode(cd, CdAudioDevice::Mode::Stopped))
            return 1;
        // The sound device has been let go by now (5 s without a sound): the stopped player's figure.
        runFor(6000);
        const double stopped = privateMiB();
        std::printf("%s\n  stopped: %.1f\n  playing:", disc.name, stopped);
        cd.play();
        double most = 0;
        for (int s = 10; s <= minutes * 60; s += 10) {
            runFor(10000);
            if (cd.mode() != CdAudioDevice::Mode::Playing)
                cd.play(); // from the start again: the disc has played out
            const double now = privateMiB();
            most = std::max(most, now);
            std::printf(" %.1f", now);
            std::fflush(stdout);
        }
        cd.stop();
        runFor(6000);
        const double afterStop = privateMiB();
        cd.close();
        runFor(2000);
        std::printf("\n  most while playing: %.1f (%+.1f over stopped; goal: within 4)\n"
                    "  6 s after Stop: %.1f   device closed: %.1f\n",
                    most, most - stopped, afterStop, privateMiB());
    }
    return 0;
}
