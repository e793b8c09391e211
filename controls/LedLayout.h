// The LED read-out without a window: segment shapes, character masks, cell layout and what to draw.
#pragma once

#include "common/TColor.h"

#include <cstdint>
#include <string_view>
#include <vector>

enum TLEDDrawMode : std::uint8_t { dmPolygon, dmLine };

inline constexpr int kLedSegmentCount = 18;
inline constexpr int kMinSegmentSize = 1;
inline constexpr int kMaxSegmentSize = 16;
// Segments 1..16 are the bits of a mask from 0x8000 down; this mask means "the two colon dots only".
inline constexpr std::uint16_t kColonMask = 0xFFFF;

struct LedPoint
{
    int x = 0;
    int y = 0;
    friend bool operator==(const LedPoint &, const LedPoint &) = default;
};

// Polygon geometry (dmPolygon with SegmentSize 2 and more) or line geometry (dmLine, or SegmentSize 1).
struct LedGeometry
{
    bool lines = false;
    int segmentSize = 2;
    int factor = 1;      // units to pixels
    int cellAdvance = 0; // pixels from one cell to the next
    int rowAdvance = 0;
    int penWidth = 0; // of the lines in line geometry
};

struct LedSize
{
    int width = 0;
    int height = 0;
    friend bool operator==(const LedSize &, const LedSize &) = default;
};

struct LedCell
{
    int x = 0;
    int y = 0;
    std::uint16_t mask = 0;
    friend bool operator==(const LedCell &, const LedCell &) = default;
};

// One segment to draw: a filled polygon (polygon geometry) or a line of penWidth pixels from
// points[0] to points[1] (line geometry), in a colour already turned into 0x00BBGGRR.
struct LedSegmentDraw
{
    int segment = 0; // 1..18
    TColor rgb = 0;
    std::vector<LedPoint> points;
};

struct LedRenderInput
{
    std::u32string_view caption;
    int columns = 4;
    int rows = 1;
    TLEDDrawMode drawMode = dmPolygon;
    int segmentSize = 2;
    // Colours as RGB, system colours already resolved.
    TColor backRgb = 0x000000;
    TColor litRgb = 0x00FF00;
    TColor unlitRgb = 0x004000;
    // Cells wholly outside this area are left out.
    int width = 0;
    int height = 0;
};

struct LedRenderPlan
{
    LedGeometry geometry;
    std::vector<LedCell> cells;
    std::vector<LedSegmentDraw> segments;
};

// SegmentSize is taken within 1..16.
LedGeometry ledGeometry(TLEDDrawMode mode, int segmentSize);

// The segment's points in pixels from the cell's origin: 4 to 6 for polygons, 2 for lines.
std::vector<LedPoint> ledSegmentPoints(const LedGeometry &geometry, int segment);

// The lit segments of a character; lower case as upper case, anything not in the table 0 (blank).
std::uint16_t ledCharMask(char32_t c);

// The size the control takes for these settings, kept within 0..32767.
LedSize ledAutoSize(TLEDDrawMode mode, int segmentSize, int columns, int rows);

// The cells of a caption, in drawing order (a cell may be drawn again when a point joins it).
std::vector<LedCell> ledCells(std::u32string_view caption, int columns, int rows, const LedGeometry &geometry,
                              LedSize area);

LedRenderPlan planLedRender(const LedRenderInput &input);
