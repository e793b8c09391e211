// Figures of the spoken time: start latency, silence added between clips, idle CPU with the device open,
// and what opening the device again costs once it was let go.
//
// SDL's disk driver writes the output stream to a file, one 512-frame buffer at a time, pacing itself
// like a device. A watcher thread stamps each write as it lands, so the moment a sample leaves the
// device is known: the write time of its buffer plus its place in that buffer.
#include "bench/support/CaptureWatcher.h"
#include "bench/support/LoadFigure.h"
#include "platform/sound/SdlSound.h"
#include "platform/sound/SoundDecoder.h"
#include "voice/Announcer.h"
#include "voice/QtClipSource.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = CaptureWatcher::Clock;
constexpr int kRate = CaptureWatcher::kRate;

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const bool &flag, int ms)
{
    const auto limit = Clock::now() + std::chrono::milliseconds(ms);
    while (!flag && Clock::now() < limit)
        runFor(2);
    return flag;
}

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void idleFigure(const char *what, int seconds)
{
    const LoadFigure load = LoadFigure::over(seconds);
    std::printf("  %-44s %7.3f%% CPU  %6.1f wakeups/s\n", what, load.cpuPercent, load.wakeupsPerSecond);
}

void silentCallback(void *, Uint8 *stream, int len)
{
    std::memset(stream, 0, static_cast<std::size_t>(len));
}

} // namespace

int main(int argc, char **argv)
{
    int idleSeconds = 30;
    int runs = 24;
    const char *reopenDriver = "dummy";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--idle-seconds") && i + 1 < argc)
            idleSeconds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--reopen-driver") && i + 1 < argc)
            reopenDriver = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--idle-seconds N] [--reopen-driver SDL-DRIVER]\n",
                         argv[0]);
            return 2;
        }
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string capturePath = dir.filePath("capture.raw").toStdString();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capturePath.c_str(), 1);

    std::printf("Spoken time through SdlSound + Announcer + QtClipSource (SDL disk driver)\n");
    {
        auto sound = std::make_unique<SdlSound>();
        if (!sound->hasDevice())
            return 1;
        QtClipSource clips;
        Announcer announcer(*sound, clips);
        CaptureWatcher watcher(capturePath);
        runFor(100);

        std::mt19937 random(20261220);
        std::vector<double> latency, inCall;
        long worstGapFrames = 0, joins = 0;
        for (int run = 0; run < runs; ++run) {
            const int hour = 1 + int(random() % 12), minute = int(random() % 60);
            const std::vector<SoundItem> items = announcer.announcement(hour, minute, VoiceSettings{});
            const std::uintmax_t from = watcher.size();
            bool done = false;
            const Clock::time_point called = Clock::now();
            announcer.SpeakTime(hour, minute, VoiceSettings{}, [&] { done = true; });
            inCall.push_back(msBetween(called, Clock::now()));
            if (!waitFor(done, 5000)) {
                std::printf("announcement %d:%02d never finished\n", hour, minute);
                return 1;
            }
            runFor(60); // let the device park again
            const std::vector<std::int16_t> out = watcher.left(from);

            // (a) From the call to the first sample of speech leaving the device.
            const auto speechOut = watcher.firstSpeechOut(from);
            if (!speechOut) {
                std::printf("announcement %d:%02d is silent\n", hour, minute);
                return 1;
            }
            latency.push_back(msBetween(called, *speechOut));

            // (b) Where each clip's samples sit in the stream: any sample between two clips was added.
            std::size_t at = 0;
            for (std::size_t k = 0; k < items.size(); ++k) {
                std::vector<std::int16_t> pcm, left;
                SoundDecoder::appendMemory(*items[k].memory, pcm);
                for (std::size_t i = 0; i < pcm.size(); i += 2)
                    left.push_back(pcm[i]);
                const auto found = std::search(out.begin() + long(at), out.end(), left.begin(), left.end());
                if (found == out.end()) {
                    std::printf("announcement %d:%02d: clip %zu not found whole in the output\n", hour,
                                minute, k);
                    return 1;
                }
                const auto start = std::size_t(found - out.begin());
                if (k > 0) {
                    worstGapFrames = std::max(worstGapFrames, long(start - at));
                    ++joins;
                }
                at = start + left.size();
            }
        }
        std::sort(latency.begin(), latency.end());
        std::sort(inCall.begin(), inCall.end());
        std::printf("  announcements measured                       %d (%ld joins between clips)\n", runs,
                    joins);
        std::printf("  call to first speech sample out (median/max) %6.2f / %6.2f ms   goal < 30 ms\n",
                    latency[latency.size() / 2], latency.back());
        std::printf("    of which inside SpeakTime (decode, queue)  %6.2f / %6.2f ms\n",
                    inCall[inCall.size() / 2], inCall.back());
        std::printf("    a real device adds its own buffer, about   %6.2f ms\n", 512 * 1000.0 / kRate);
        std::printf("  silence added between two clips (max)        %6.2f ms   goal < 5 ms\n",
                    worstGapFrames * 1000.0 / kRate);
    }

    {
        // The device is let go once silent; the next sound opens SDL and the device again, in the call
        // that plays it. The disk driver is never let go, so another driver is used here.
        std::printf("Opening the device again once it was let go (SDL driver %s)\n", reopenDriver);
        setenv("SDL_AUDIODRIVER", reopenDriver, 1);
        SdlSound sound(std::chrono::milliseconds(50));
        QtClipSource clips;
        Announcer announcer(sound, clips);
        std::vector<double> reopened, open;
        for (int run = 0; run < runs; ++run) {
            for (std::vector<double> *into : {&reopened, &open}) {
                bool done = false;
                const Clock::time_point called = Clock::now();
                announcer.SpeakTime(10, 15, VoiceSettings{}, [&] { done = true; });
                into->push_back(msBetween(called, Clock::now()));
                if (!sound.deviceOpen() || !waitFor(done, 5000)) {
                    std::printf("  the device could not be opened\n");
                    return 1;
                }
            }
            // Until it is let go again.
            const auto limit = Clock::now() + std::chrono::seconds(5);
            while (sound.deviceOpen() && Clock::now() < limit)
                runFor(5);
        }
        std::sort(reopened.begin(), reopened.end());
        std::sort(open.begin(), open.end());
        std::printf("  in SpeakTime, device let go (median/max)     %6.2f / %6.2f ms\n",
                    reopened[reopened.size() / 2], reopened.back());
        std::printf("  in SpeakTime, device still open              %6.2f / %6.2f ms\n", open[open.size() / 2],
                    open.back());
        setenv("SDL_AUDIODRIVER", "disk", 1);
    }

    std::printf("Idle for %d s each (event loop running, nothing playing)\n", idleSeconds);
    idleFigure("without a sound device", idleSeconds);
    {
        SdlSound sound;
        idleFigure("with SdlSound open (device parked)", idleSeconds);
    }
    {
        // What a merely paused SDL2 device costs: its thread keeps writing silence.
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 512;
        want.callback = silentCallback;
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device != 0) {
            idleFigure("for comparison: a plain paused SDL device", idleSeconds);
            SDL_CloseAudioDevice(device);
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return 0;
}
