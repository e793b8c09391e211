// Figures of the spoken time: start latency, silence added between clips, idle CPU with the device open.
//
// SDL's disk driver writes the output stream to a file, one 512-frame buffer at a time, pacing itself
// like a device. A watcher thread stamps each write as it lands, so the moment a sample leaves the
// device is known: the write time of its buffer plus its place in that buffer.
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

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
constexpr int kFrameBytes = 4;
// A sample louder than this (-66 dBFS) is speech: the clips hold digital silence around the words,
// and their weakest onsets (the th of three) are above it.
constexpr int kSpeechLevel = 16;

std::string g_capturePath;

FILE *openUnbuffered(FILE *file, const char *path)
{
    // The disk driver writes through stdio; without this its writes would land in 4 KiB steps.
    if (file && !g_capturePath.empty() && g_capturePath == path)
        setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

} // namespace

extern "C" FILE *fopen(const char *path, const char *mode)
{
    using Fn = FILE *(*)(const char *, const char *);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fopen"));
    return openUnbuffered(real(path, mode), path);
}

extern "C" FILE *fopen64(const char *path, const char *mode)
{
    using Fn = FILE *(*)(const char *, const char *);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fopen64"));
    return openUnbuffered(real(path, mode), path);
}

namespace {

// Stamps every growth of the capture file.
class CaptureWatcher
{
public:
    struct Write
    {
        Clock::time_point at;
        std::uintmax_t end; // file size after the write
    };

    explicit CaptureWatcher(std::string path) : m_path(std::move(path)), m_thread([this] { run(); }) {}
    ~CaptureWatcher()
    {
        m_stop = true;
        m_thread.join();
    }

    std::uintmax_t size() const
    {
        struct stat st
        {
        };
        return ::stat(m_path.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
    }

    // When the byte at offset landed in the file.
    Clock::time_point landed(std::uintmax_t offset)
    {
        std::lock_guard lock(m_mutex);
        for (const Write &w : m_writes) {
            if (w.end > offset)
                return w.at;
        }
        return Clock::time_point{};
    }

    // The start of the write that holds offset.
    std::uintmax_t writeStart(std::uintmax_t offset)
    {
        std::lock_guard lock(m_mutex);
        std::uintmax_t start = 0;
        for (const Write &w : m_writes) {
            if (w.end > offset)
                return start;
            start = w.end;
        }
        return start;
    }

private:
    void run()
    {
        std::uintmax_t last = 0;
        while (!m_stop) {
            const std::uintmax_t now = size();
            if (now != last) {
                std::lock_guard lock(m_mutex);
                m_writes.push_back({Clock::now(), now});
                last = now;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Write> m_writes;
    std::thread m_thread;
};

std::vector<std::int16_t> readLeft(const std::string &path, std::uintmax_t from)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += kFrameBytes) {
        left.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                 static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    }
    return left;
}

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
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--idle-seconds") && i + 1 < argc)
            idleSeconds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--idle-seconds N]\n", argv[0]);
            return 2;
        }
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_capturePath = dir.filePath("capture.raw").toStdString();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", g_capturePath.c_str(), 1);

    std::printf("Spoken time through SdlSound + Announcer + QtClipSource (SDL disk driver)\n");
    {
        auto sound = std::make_unique<SdlSound>();
        if (!sound->hasDevice())
            return 1;
        QtClipSource clips;
        Announcer announcer(*sound, clips);
        CaptureWatcher watcher(g_capturePath);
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
            const std::vector<std::int16_t> out = readLeft(g_capturePath, from);

            // (a) From the call to the first sample of speech leaving the device.
            const auto speech = std::find_if(out.begin(), out.end(),
                                             [](std::int16_t s) { return std::abs(s) > kSpeechLevel; });
            if (speech == out.end()) {
                std::printf("announcement %d:%02d is silent\n", hour, minute);
                return 1;
            }
            const std::uintmax_t offset = from + std::uintmax_t(speech - out.begin()) * kFrameBytes;
            const double intoBuffer =
                double(offset - watcher.writeStart(offset)) / kFrameBytes * 1000.0 / kRate;
            latency.push_back(msBetween(called, watcher.landed(offset)) + intoBuffer);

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
