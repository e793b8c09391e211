// Bell-like notes: a fundamental with two soft overtones, a quick attack and an exponential decay.
#include "platform/sound/BuiltInSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kRate = 44100;

struct Note
{
    double start;     // seconds
    double frequency; // Hz
    double decay;     // time constant, seconds
};

std::vector<std::int16_t> render(const std::vector<Note> &notes, double seconds, double peak)
{
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<double> mono(frames, 0.0);
    for (const Note &n : notes) {
        for (int i = static_cast<int>(n.start * kRate); i < frames; ++i) {
            const double t = double(i) / kRate - n.start;
            const double attack = std::min(1.0, t / 0.004);
            const double w = 2 * std::numbers::pi * n.frequency * t;
            const double tone = std::sin(w) + 0.30 * std::sin(2 * w) + 0.08 * std::sin(3 * w);
            mono[i] += attack * std::exp(-t / n.decay) * tone;
        }
    }
    // The last 20 ms fade to silence so the sound ends without a step.
    const int tail = kRate / 50;
    for (int i = 0; i < tail && i < frames; ++i)
        mono[frames - 1 - i] *= double(i) / tail;
    double top = 0;
    for (double v : mono)
        top = std::max(top, std::abs(v));
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(std::lround(mono[i] / top * peak * 32767));
        out[2 * i] = out[2 * i + 1] = s;
    }
    return out;
}

} // namespace

const std::vector<std::int16_t> &BuiltInSounds::defaultSound()
{
    // G5 then E5, a falling major third: a doorbell-like "ding-dong".
    static const std::vector<std::int16_t> sound =
        render({{0.0, 783.99, 0.22}, {0.24, 659.26, 0.35}}, 1.05, 0.35);
    return sound;
}

const std::vector<std::int16_t> &BuiltInSounds::beep()
{
    static const std::vector<std::int16_t> sound = render({{0.0, 880.0, 0.07}}, 0.25, 0.30);
    return sound;
}
