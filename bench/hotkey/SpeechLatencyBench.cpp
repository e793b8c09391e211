// From an XTest press of Ctrl+Alt+T to the first sample of speech the running clock hands to its
// sound device: the whole road through the X server, the clock's hot key, its tick, the announcer and
// the sound layer. The clock plays into SDL's disk driver, written unbuffered (speech-latency starts
// it so); this program only presses the key and watches the capture file.
// Usage: bench_hotkey_speech CAPTURE [presses]
#include "bench/hotkey/XTestKeyboard.h"
#include "bench/support/CaptureWatcher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = CaptureWatcher::Clock;
using namespace std::chrono_literals;

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CAPTURE [presses]\n", argv[0]);
        return 2;
    }
    const int presses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    xcb_connection_t *keyboard = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(keyboard)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    using XTestKeyboard::fake;
    const xcb_keycode_t control = XTestKeyboard::keycodeOf(keyboard, XTestKeyboard::kControlL),
                        alt = XTestKeyboard::keycodeOf(keyboard, XTestKeyboard::kAltL),
                        t = XTestKeyboard::keycodeOf(keyboard, 't');
    CaptureWatcher watcher(argv[1]);
    // Presses at random moments of the clock's second, so its own tick falls anywhere among them.
    std::mt19937 random(20260304);
    std::uniform_int_distribution<int> phase(0, 999);
    std::vector<double> msec;
    int silent = 0;
    for (int i = 0; i < presses; ++i) {
        // The last announcement has been said and the clock is idle again.
        if (!watcher.waitQuiet(500ms, 30s)) {
            std::fprintf(stderr, "the clock does not fall silent\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(phase(random)));
        const std::uintmax_t from = watcher.size();
        fake(keyboard, XCB_KEY_PRESS, control);
        fake(keyboard, XCB_KEY_PRESS, alt);
        std::this_thread::sleep_for(2ms);
        const Clock::time_point pressed = Clock::now();
        fake(keyboard, XCB_KEY_PRESS, t);
        for (const xcb_keycode_t k : {t, alt, control})
            fake(keyboard, XCB_KEY_RELEASE, k);
        std::optional<Clock::time_point> out;
        while (!(out = watcher.firstSpeechOut(from)) && Clock::now() - pressed < 5s)
            std::this_thread::sleep_for(1ms);
        if (!out) {
            ++silent;
            std::fprintf(stderr, "press %d: no speech within 5 s\n", i + 1);
            continue;
        }
        msec.push_back(msBetween(pressed, *out));
    }
    xcb_disconnect(keyboard);
    if (msec.empty())
        return 1;
    std::sort(msec.begin(), msec.end());
    auto at = [&](double q) {
        return msec[std::min(msec.size() - 1, static_cast<std::size_t>(q * msec.size()))];
    };
    std::printf("Ctrl+Alt+T (XTest) to the first sample of speech out of the clock, %zu presses%s:\n",
                msec.size(), silent ? " (some unanswered, see above)" : "");
    std::printf("  median %.2f ms   95%% %.2f ms   max %.2f ms   goal < 30 ms\n", at(0.5), at(0.95),
                msec.back());
    std::printf("  a real device adds its own buffer, about %.2f ms\n", 512 * 1000.0 / CaptureWatcher::kRate);
    return silent ? 1 : 0;
}
