// From an XTest press of Ctrl+Alt+T to the first sample of speech the running clock hands to its
// sound device: the whole road through the X server, the clock's hot key, its tick, the announcer and
// the sound layer. The clock plays into SDL's disk driver, written unbuffered (speech-latency starts
// it so); this program only presses the key and watches the capture file.
// Usage: bench_hotkey_speech CAPTURE [presses]
#include "bench/hotkey/XTestKeyboard.h"
#include "bench/support/PressLatency.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = CaptureWatcher::Clock;
using namespace std::chrono_literals;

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
    const auto times = PressLatency::run(watcher, presses, [&]() -> std::optional<Clock::time_point> {
        fake(keyboard, XCB_KEY_PRESS, control);
        fake(keyboard, XCB_KEY_PRESS, alt);
        std::this_thread::sleep_for(2ms);
        const Clock::time_point pressed = Clock::now();
        fake(keyboard, XCB_KEY_PRESS, t);
        for (const xcb_keycode_t k : {t, alt, control})
            fake(keyboard, XCB_KEY_RELEASE, k);
        return pressed;
    });
    xcb_disconnect(keyboard);
    return times ? PressLatency::report("Ctrl+Alt+T (XTest)", *times, "   goal < 30 ms") : 1;
}
