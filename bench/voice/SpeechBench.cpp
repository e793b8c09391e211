// From the announce request to the first audible sample, through the desktop's speech service and
// through the clips, both played into the same PulseAudio sink and timed where they come out of it.
//
// Run it through bench/voice/speech-latency, which starts a PulseAudio server and a speech-dispatcher
// of their own. A thread records the sink's monitor in 5 ms pieces and stamps each piece as it
// arrives; the first sample above the noise floor after a request is timed from the stamp of its piece.
// The recording's own delay is the same for both voices, so the figures compare as they stand.
#include "platform/SpeechAwareSound.h"
#include "platform/sound/SdlSound.h"
#include "platform/speech/SpeechdService.h"
#include "voice/Announcer.h"
#include "voice/QtClipSource.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
constexpr int kPieceFrames = kRate / 200; // 5 ms
constexpr int kFloor = 64;                // above the dither and rounding of a silent stream

// The first audible moment the monitor heard after a time.
class SinkListener
{
public:
    explicit SinkListener(const char *source)
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.fragsize = kPieceFrames * 2;
        int error = 0;
        m_pa = pa_simple_new(nullptr, "horavox speech bench", PA_STREAM_RECORD, source, "sink monitor", &spec,
                             nullptr, &attr, &error);
        if (m_pa)
            m_thread = std::thread([this] { run(); });
    }
    ~SinkListener()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_pa)
            pa_simple_free(m_pa);
    }
    bool ok() const { return m_pa != nullptr; }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_heard.reset();
        m_armed = true;
    }
    std::optional<Clock::time_point> heard()
    {
        std::lock_guard lock(m_mutex);
        return m_heard;
    }

private:
    void run()
    {
        std::vector<std::int16_t> piece(kPieceFrames);
        while (!m_stop) {
            int error = 0;
            if (pa_simple_read(m_pa, piece.data(), piece.size() * 2, &error) < 0)
                return;
            const auto arrived = Clock::now();
            const auto loud =
                std::find_if(piece.begin(), piece.end(), [](std::int16_t s) { return std::abs(s) > kFloor; });
            std::lock_guard lock(m_mutex);
            if (m_armed && !m_heard && loud != piece.end()) {
                // The piece arrived when its last sample had been played.
                const auto before = std::chrono::microseconds((piece.end() - loud) * 1000000LL / kRate);
                m_heard = arrived - before;
            }
        }
    }

    pa_simple *m_pa = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    bool m_armed = false;
    std::optional<Clock::time_point> m_heard;
};

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 20;
    const char *monitor = "clock.monitor";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(2, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--monitor") && i + 1 < argc)
            monitor = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--monitor SOURCE]\n", argv[0]);
            return 2;
        }
    }
    QCoreApplication app(argc, argv);
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    SinkListener listener(monitor);
    if (!listener.ok()) {
        std::fprintf(stderr, "the sink's monitor %s cannot be recorded (PULSE_SERVER?)\n", monitor);
        return 1;
    }
    SdlSound device;
    SpeechdService speech;
    SpeechAwareSound sound(device, speech);
    QtClipSource clips;
    Announcer announcer(sound, clips);
    announcer.setSpeechService(&speech);
    std::string problem;
    announcer.setProblemHandler([&](const std::string &text) { problem = text; });

    std::printf("Announce request to the first audible sample in the sink (PulseAudio), %d runs each\n",
                runs);
    for (const SpeechKind kind : {SpeechKind::Clips, SpeechKind::Desktop}) {
        const SpeechSettings choice{kind, "en", ""};
        std::vector<double> figures;
        for (int run = -1; run < runs;
             ++run) { // the first run opens device or connection, and is not counted
            listener.clear();
            bool done = false;
            const auto asked = Clock::now();
            announcer.speakTimeOfDay(7 + run % 5, 5 + run, VoiceSettings{}, choice, [&] { done = true; });
            const auto limit = asked + std::chrono::seconds(10);
            while (!done && Clock::now() < limit)
                runFor(2);
            runFor(300); // the sink's tail
            const auto heard = listener.heard();
            if (!done || !heard || !problem.empty()) {
                std::printf("  %s: no announcement was heard %s\n",
                            kind == SpeechKind::Clips ? "clips" : "speech", problem.c_str());
                return 1;
            }
            if (run >= 0)
                figures.push_back(ms(*heard - asked));
        }
        std::sort(figures.begin(), figures.end());
        const double median = figures[figures.size() / 2];
        const double p95 = figures[std::min(figures.size() - 1, figures.size() * 95 / 100)];
        std::printf("  %-38s median %7.1f ms   95th percentile %7.1f ms\n",
                    kind == SpeechKind::Clips ? "recorded voice (SDL2 into PulseAudio)"
                                              : "desktop speech (speech-dispatcher)",
                    median, p95);
    }
    return 0;
}
