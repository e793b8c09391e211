// Where the analog clock draws its face, hour dots and hands: plain integer pixel geometry.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

enum TAnalogClockShape : std::uint8_t { csCircle, csSquare };

struct DialPoint
{
    int x = 0;
    int y = 0;
    friend bool operator==(const DialPoint &, const DialPoint &) = default;
};

// A box the way the old drawing calls took one: right and bottom are just outside it.
struct DialRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const DialRect &, const DialRect &) = default;
};

// One row of pixels, x from left to right inclusive.
struct PixelSpan
{
    int y = 0;
    int left = 0;
    int right = 0;
    friend bool operator==(const PixelSpan &, const PixelSpan &) = default;
};

struct HourDot
{
    DialRect box;
    bool large = false; // 3, 6, 9 and 12 o'clock
    friend bool operator==(const HourDot &, const HourDot &) = default;
};

struct ClockFace
{
    DialRect background; // the whole control
    DialRect face;       // a square of side min(width, height), centred
    DialPoint centre;
    int radius = 0; // of the ring of hour dots
    std::array<HourDot, 12> dots{};
    int penWidth = 1; // of the outline, the hands' edges and the second hand
};

// The five corners of a hand: tip, one side, tail, other side, tip again.
using HandPolygon = std::array<DialPoint, 5>;

// Rounds to the nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int roundHalfEven(double value);

// The point at index k (sixtieths of a turn, 0 = 3 o'clock, clockwise on screen) and distance length.
DialPoint dialPoint(DialPoint centre, int k, double length);

// Sizes beyond 16-bit pixel range are taken as 32767, negative ones as 0. On a screen with more than
// one pixel to the point, width and height are in its pixels and scale is the pixels to the point: the
// dots and lines grow with it, so that the clock looks as it does at scale 1, only finer.
ClockFace clockFace(int width, int height, double scale = 1.0);

// Hour 0..23, minute 0..59; the minute hand moves in whole minutes, the hour hand every 12 minutes.
HandPolygon minuteHand(const ClockFace &face, int minute);
HandPolygon hourHand(const ClockFace &face, int hour, int minute);
// The second hand runs from the centre to this point.
DialPoint secondHandTip(const ClockFace &face, int second);

// The pixels of a one-pixel line from `from` up to, but not including, `to`.
std::vector<DialPoint> linePixels(DialPoint from, DialPoint to);
// The same line `width` pixels wide (each pixel grown into a square to its right and below), each pixel once.
std::vector<DialPoint> linePixels(DialPoint from, DialPoint to, int width);

// The pixels whose centres lie in the ellipse inscribed in box, one span per row.
std::vector<PixelSpan> ellipseSpans(const DialRect &box);
