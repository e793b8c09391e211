// Face, dots and hands of the analog clock, worked out in floating point and rounded like the old dial.
#include "controls/AnalogClockGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kMaxPixels = 32767;

int clampPixels(int v)
{
    return std::clamp(v, 0, kMaxPixels);
}

HandPolygon hand(DialPoint centre, int k, int length)
{
    // Only the final coordinates are rounded: the sides are at exactly one sixteenth of the length.
    const double side = length * 0.0625;
    const DialPoint tip = dialPoint(centre, k, length);
    return {tip, dialPoint(centre, k + 15, side), dialPoint(centre, k + 30, side),
            dialPoint(centre, k + 45, side), tip};
}

} // namespace

int roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless changed.
    return static_cast<int>(std::nearbyint(value));
}

DialPoint dialPoint(DialPoint centre, int k, double length)
{
    const double angle = k * std::numbers::pi / 30.0;
    return {centre.x + roundHalfEven(std::cos(angle) * length),
            centre.y + roundHalfEven(std::sin(angle) * length)};
}

ClockFace clockFace(int width, int height, double scale)
{
    width = clampPixels(width);
    height = clampPixels(height);
    ClockFace f;
    const int s = std::min(width, height);
    const int x0 = (width - s) / 2;
    const int y0 = (height - s) / 2;
    f.background = {0, 0, width, height};
    f.face = {x0, y0, x0 + s, y0 + s};
    f.centre = {x0 + s / 2, y0 + s / 2};
    f.radius = roundHalfEven((s / 2) * 0.9);
    const int one = std::max(1, roundHalfEven(scale));
    const int two = std::max(2, roundHalfEven(2 * scale));
    f.penWidth = one;
    for (int i = 0; i < 12; ++i) {
        const DialPoint p = dialPoint(f.centre, i * 5, f.radius);
        const bool large = i % 3 == 0;
        // The old calls passed these boxes upside down; the drawing routines put them the right way up.
        f.dots[static_cast<std::size_t>(i)] =
            large ? HourDot{{p.x - two, p.y - two, p.x + two, p.y + two}, true}
                  : HourDot{{p.x - one, p.y - two, p.x + two, p.y + one}, false};
    }
    return f;
}

HandPolygon minuteHand(const ClockFace &face, int minute)
{
    return hand(face.centre, (minute + 45) % 60, roundHalfEven(face.radius * 0.9));
}

HandPolygon hourHand(const ClockFace &face, int hour, int minute)
{
    const int h = hour <= 12 ? hour : hour - 12;
    return hand(face.centre, (5 * h + minute / 12 + 45) % 60, roundHalfEven(face.radius * 0.6));
}

DialPoint secondHandTip(const ClockFace &face, int second)
{
    return dialPoint(face.centre, (second + 45) % 60, roundHalfEven(face.radius * 0.9));
}

std::vector<DialPoint> linePixels(DialPoint from, DialPoint to)
{
    // Bresenham's line, each pixel once, so that drawing it twice in XOR leaves nothing.
    std::vector<DialPoint> pixels;
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    DialPoint p = from;
    pixels.reserve(static_cast<std::size_t>(std::max(dx, -dy)));
    while (p != to) {
        pixels.push_back(p);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
    return pixels;
}

std::vector<DialPoint> linePixels(DialPoint from, DialPoint to, int width)
{
    std::vector<DialPoint> line = linePixels(from, to);
    if (width <= 1)
        return line;
    std::vector<DialPoint> thick;
    thick.reserve(line.size() * static_cast<std::size_t>(width * width));
    for (const DialPoint &p : line) {
        for (int dy = 0; dy < width; ++dy) {
            for (int dx = 0; dx < width; ++dx)
                thick.push_back({p.x + dx, p.y + dy});
        }
    }
    // Each pixel once, so that drawing the line twice in XOR leaves nothing.
    const auto before = [](const DialPoint &a, const DialPoint &b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    };
    std::sort(thick.begin(), thick.end(), before);
    thick.erase(std::unique(thick.begin(), thick.end()), thick.end());
    return thick;
}

std::vector<PixelSpan> ellipseSpans(const DialRect &box)
{
    std::vector<PixelSpan> spans;
    const double a = (box.right - box.left) / 2.0;
    const double b = (box.bottom - box.top) / 2.0;
    if (a <= 0 || b <= 0)
        return spans;
    const double cx = box.left + a;
    const double cy = box.top + b;
    for (int y = box.top; y < box.bottom; ++y) {
        const double dy = (y + 0.5 - cy) / b;
        const double room = 1.0 - dy * dy;
        if (room < 0)
            continue;
        const double half = a * std::sqrt(room);
        // Pixel centres x + 0.5 within [cx - half, cx + half].
        const int left = static_cast<int>(std::ceil(cx - half - 0.5));
        const int right = static_cast<int>(std::floor(cx + half - 0.5));
        if (left <= right)
            spans.push_back({y, left, right});
    }
    return spans;
}
