// Timing presses of the hot key to the first sample of speech out of the clock: each press at a random
// moment of the clock's second once the clock has fallen silent, and the figures of the times.
#pragma once

#include "bench/support/CaptureWatcher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace PressLatency {

struct Times
{
    std::vector<double> msec; // sorted
    int silent = 0;           // presses that the clock never answered
};

// The sorted times' value at the quantile (0.5 the median).
inline double quantile(const std::vector<double> &sorted, double q)
{
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))];
}

// press() makes one press and returns its moment; none ends the run (an error it has said).
inline std::optional<Times>
run(CaptureWatcher &watcher, int presses,
    const std::function<std::optional<CaptureWatcher::Clock::time_point>()> &press)
{
    using namespace std::chrono_literals;
    // Presses at random moments of the clock's second, so its own tick falls anywhere among them.
    std::mt19937 random(20260304);
    std::uniform_int_distribution<int> phase(0, 999);
    Times times;
    for (int i = 0; i < presses; ++i) {
        // The last announcement has been said and the clock is idle again.
        if (!watcher.waitQuiet(500ms, 30s)) {
            std::fprintf(stderr, "the clock does not fall silent\n");
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(phase(random)));
        const std::uintmax_t from = watcher.size();
        const auto pressed = press();
        if (!pressed)
            return std::nullopt;
        std::optional<CaptureWatcher::Clock::time_point> out;
        while (!(out = watcher.firstSpeechOut(from)) && CaptureWatcher::Clock::now() - *pressed < 5s)
            std::this_thread::sleep_for(1ms);
        if (!out) {
            ++times.silent;
            std::fprintf(stderr, "press %d: no speech within 5 s\n", i + 1);
            continue;
        }
        times.msec.push_back(std::chrono::duration<double, std::milli>(*out - *pressed).count());
    }
    std::sort(times.msec.begin(), times.msec.end());
    return times;
}

// Prints the figures; the exit code of the bench (1 when a press went unanswered or none was timed).
inline int report(const char *road, const Times &times, const char *goal)
{
    if (times.msec.empty())
        return 1;
    std::printf("%s to the first sample of speech out of the clock, %zu presses%s:\n", road,
                times.msec.size(), times.silent ? " (some unanswered, see above)" : "");
    std::printf("  median %.2f ms   95%% %.2f ms   max %.2f ms%s\n", quantile(times.msec, 0.5),
                quantile(times.msec, 0.95), times.msec.back(), goal);
    std::printf("  a real device adds its own buffer, about %.2f ms\n", 512 * 1000.0 / CaptureWatcher::kRate);
    return times.silent ? 1 : 0;
}

} // namespace PressLatency
