// From an XTest key press to the hot key's callback: the X11 engine's share of the time from the
// key to the first sample of speech. Needs an X display (hotkey-latency starts a virtual one).
#include "bench/hotkey/XTestKeyboard.h"
#include "hotkey/TMacroSet.h"
#include "hotkey/x11/XcbMacroEngine.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs the event loop until the condition holds or a second has passed.
bool waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void pause(int msec)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < msec)
        QCoreApplication::processEvents(QEventLoop::AllEvents, msec);
}

} // namespace

int main(int argc, char **argv)
{
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    XcbMacroEngine engine;
    if (!engine.hotKeysAvailable()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    TMacroSet set(engine);
    set.InstallHook();
    std::optional<Clock::time_point> called;
    set.InstallMacro(852, set.ScrapMacro(), "Announce Time", [&] { called = Clock::now(); });

    // The presses come from a client of their own, as from the keyboard.
    xcb_connection_t *keyboard = xcb_connect(nullptr, nullptr);
    using XTestKeyboard::fake;
    const xcb_keycode_t control = XTestKeyboard::keycodeOf(keyboard, XTestKeyboard::kControlL),
                        alt = XTestKeyboard::keycodeOf(keyboard, XTestKeyboard::kAltL),
                        t = XTestKeyboard::keycodeOf(keyboard, 't');
    std::vector<double> msec;
    for (int i = 0; i < presses; ++i) {
        fake(keyboard, XCB_KEY_PRESS, control);
        fake(keyboard, XCB_KEY_PRESS, alt);
        pause(2);
        called.reset();
        const auto start = Clock::now();
        fake(keyboard, XCB_KEY_PRESS, t);
        const bool ok = waitFor([&] { return called.has_value(); });
        for (const xcb_keycode_t k : {t, alt, control})
            fake(keyboard, XCB_KEY_RELEASE, k);
        if (!ok) {
            std::fprintf(stderr, "press %d: no callback within a second\n", i + 1);
            continue;
        }
        msec.push_back(std::chrono::duration<double, std::milli>(*called - start).count());
        pause(20); // a press in the same millisecond as the last release would count as a repeat
    }
    xcb_disconnect(keyboard);
    set.UninstallHook();
    if (msec.empty())
        return 1;
    std::sort(msec.begin(), msec.end());
    auto at = [&](double q) {
        return msec[std::min(msec.size() - 1, static_cast<std::size_t>(q * msec.size()))];
    };
    std::printf(
        "hot key, XTest press to callback over %zu presses: median %.3f ms, 95%% %.3f ms, max %.3f ms\n",
        msec.size(), at(0.5), at(0.95), msec.back());
    return 0;
}
