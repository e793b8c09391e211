// From the desktop's Activated signal for the hot key (global shortcuts portal) to the first sample of
// speech the running clock hands to its sound device: the road through the portal, the clock's engine,
// its tick, the announcer and the sound layer. portal-latency starts the portal with the test backend
// and the clock; this program tells the backend to press the shortcut, through the backend's own
// input and output, and watches the capture file.
// Usage: bench_portal_speech CAPTURE TO_BACKEND_FD FROM_BACKEND_FD [presses]
#include "bench/support/PressLatency.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Clock = CaptureWatcher::Clock;

// Sends a command and returns when the backend sent the signal (steady clock), from its "sent" line.
std::optional<Clock::time_point> command(FILE *to, FILE *from, const std::string &line)
{
    std::fprintf(to, "%s\n", line.c_str());
    std::fflush(to);
    char answer[256];
    while (std::fgets(answer, sizeof answer, from)) {
        const std::string prefix = "sent " + line + " ";
        if (std::strncmp(answer, prefix.c_str(), prefix.size()) == 0)
            return Clock::time_point(
                std::chrono::nanoseconds(std::strtoll(answer + prefix.size(), nullptr, 10)));
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s CAPTURE TO_BACKEND_FD FROM_BACKEND_FD [presses]\n", argv[0]);
        return 2;
    }
    FILE *to = fdopen(std::atoi(argv[2]), "w");
    FILE *from = fdopen(std::atoi(argv[3]), "r");
    const int presses = argc > 4 ? std::max(1, std::atoi(argv[4])) : 100;
    if (!to || !from) {
        std::fprintf(stderr, "no backend to talk to\n");
        return 1;
    }
    CaptureWatcher watcher(argv[1]);
    const auto times = PressLatency::run(watcher, presses, [&]() -> std::optional<Clock::time_point> {
        const auto pressed = command(to, from, "press announce-time");
        if (!pressed || !command(to, from, "release announce-time")) {
            std::fprintf(stderr, "the backend did not answer\n");
            return std::nullopt;
        }
        return pressed;
    });
    return times ? PressLatency::report("Activated (GlobalShortcuts portal)", *times, "") : 1;
}
