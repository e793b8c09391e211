// Segment table, character table and the layout rules of the LED read-out.
#include "controls/LedLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace {

struct UnitPoint
{
    double x;
    double y;
};

struct SegmentShape
{
    // Only this many entries of polygon count; the rest of the six are zero-filled, and using them
    // would pull the shape to the cell's corner.
    int polygonPoints;
    std::array<UnitPoint, 6> polygon;
    UnitPoint lineFrom;
    UnitPoint lineTo;
};

// Units: a polygon cell is 17 wide and 30 high, a line cell 8 by 20; y grows downward.
constexpr std::array<SegmentShape, kLedSegmentCount> kSegments = {{
    {6, {{{2, 2}, {3, 1}, {11, 1}, {12, 2}, {11, 3}, {3, 3}}}, {2, 2}, {6, 2}}, // 1 top bar
    {6, {{{2, 3}, {3, 4}, {3, 12}, {2, 13}, {1, 12}, {1, 4}}}, {2, 3}, {2, 7}}, // 2 upper left
    {4, {{{3.5, 4}, {5.5, 9}, {5.5, 13}, {3.5, 8}}}, {2, 3}, {3.5, 7}},         // 3 upper left diagonal
    {6, {{{7, 3}, {8, 4}, {8, 12}, {7, 13}, {6, 12}, {6, 4}}}, {4, 3}, {4, 7}}, // 4 upper centre
    {4, {{{10.5, 4}, {10.5, 8}, {8.5, 13}, {8.5, 9}}}, {6, 3}, {4.5, 7}},       // 5 upper right diagonal
    {6, {{{12, 3}, {13, 4}, {13, 12}, {12, 13}, {11, 12}, {11, 4}}}, {6, 3}, {6, 7}}, // 6 upper right
    {6, {{{2, 14}, {3, 13}, {6, 13}, {7, 14}, {6, 15}, {3, 15}}}, {2, 8}, {4, 8}},    // 7 middle left
    {6, {{{7, 14}, {8, 13}, {11, 13}, {12, 14}, {11, 15}, {8, 15}}}, {4, 8}, {6, 8}}, // 8 middle right
    {6, {{{2, 15}, {3, 16}, {3, 24}, {2, 25}, {1, 24}, {1, 16}}}, {2, 9}, {2, 13}},   // 9 lower left
    {4, {{{5.5, 15}, {5.5, 19}, {3.5, 24}, {3.5, 20}}}, {3.5, 9}, {2, 13}},         // 10 lower left diagonal
    {6, {{{7, 15}, {8, 16}, {8, 24}, {7, 25}, {6, 24}, {6, 16}}}, {4, 9}, {4, 13}}, // 11 lower centre
    {4, {{{8.5, 15}, {10.5, 20}, {10.5, 24}, {8.5, 19}}}, {4.5, 9}, {6, 13}},       // 12 lower right diagonal
    {6, {{{12, 15}, {13, 16}, {13, 24}, {12, 25}, {11, 24}, {11, 16}}}, {6, 9}, {6, 13}}, // 13 lower right
    {6, {{{2, 26}, {3, 25}, {11, 25}, {12, 26}, {11, 27}, {3, 27}}}, {2, 14}, {6, 14}},   // 14 bottom bar
    {4, {{{14, 25}, {16, 25}, {16, 27}, {14, 27}}}, {7, 14}, {7.5, 14}},                  // 15 decimal point
    {5, {{{14, 25}, {16, 25}, {16, 27}, {13, 30}, {14, 27}}}, {7, 14}, {6, 16}},          // 16 comma
    {4, {{{6, 10}, {8, 10}, {8, 12}, {6, 12}}}, {4, 5}, {4, 6}},  // 17 colon, upper dot
    {4, {{{6, 16}, {8, 16}, {8, 18}, {6, 18}}}, {4, 9}, {4, 10}}, // 18 colon, lower dot
}};

// Builds the mask of each ASCII code, with segment n at bit 0x8000 >> (n - 1); codes not set here
// stay 0 and show as blank. 'L' is 0x4084: 0x4000 is segment 2 (upper left), 0x0080 segment 9
// (lower left) and 0x0004 segment 14 (bottom bar).
constexpr std::array<std::uint16_t, 128> makeMasks()
{
    std::array<std::uint16_t, 128> m{};
    m['*'] = 0x3B70;
    m['+'] = 0x1320;
    m[','] = 0x0001;
    m['-'] = 0x0300;
    m['.'] = 0x0002;
    m['/'] = 0x0840;
    m['0'] = 0xCCCC;
    m['1'] = 0x1020;
    m['2'] = 0x8784;
    m['3'] = 0x870C;
    m['4'] = 0x4708;
    m['5'] = 0xC30C;
    m['6'] = 0xC38C;
    m['7'] = 0x8408;
    m['8'] = 0xC78C;
    m['9'] = 0xC70C;
    // Segments 17 and 18 have no bit in a 16-bit mask, so the colon takes a reserved value that
    // planLedRender checks for before it reads bits.
    m[':'] = kColonMask;
    m['<'] = 0x0810;
    m['>'] = 0x2040;
    m['A'] = 0xC788;
    m['B'] = 0x952C;
    m['C'] = 0xC084;
    m['D'] = 0x942C;
    m['E'] = 0xC384;
    m['F'] = 0xC380;
    m['G'] = 0xC18C;
    m['H'] = 0x4788;
    m['I'] = 0x9024;
    m['J'] = 0x048C;
    m['K'] = 0x4A90;
    m['L'] = 0x4084;
    m['M'] = 0x6C88;
    m['N'] = 0x6498;
    m['O'] = 0xC48C;
    m['P'] = 0xC780;
    m['Q'] = 0xC49E;
    m['R'] = 0xC790;
    m['S'] = 0xC214;
    m['T'] = 0x9020;
    m['U'] = 0x448C;
    m['V'] = 0x48C0;
    m['W'] = 0x44D8;
    m['X'] = 0x2850;
    m['Y'] = 0x2820;
    m['Z'] = 0x8844;
    m['\\'] = 0x2010;
    // Must come after the upper-case entries, since it copies them.
    for (char c = 'a'; c <= 'z'; ++c)
        m[static_cast<std::size_t>(c)] = m[static_cast<std::size_t>(c - 'a' + 'A')];
    return m;
}

constexpr std::array<std::uint16_t, 128> kMasks = makeMasks();

constexpr int kMaxPixels = 32767;

bool isPoint(char32_t c)
{
    return c == U'.' || c == U',';
}

LedPoint scaled(UnitPoint p, int factor)
{
    // Rounded to nearest, halves to even: 3.5 gives 4, 10.5 gives 10.
    return {static_cast<int>(std::nearbyint(p.x * factor)), static_cast<int>(std::nearbyint(p.y * factor))};
}

// Walks the caption as the read-out fills its grid; cells that cannot be seen are not listed, and the
// blank fills skip them rather than counting through a grid far larger than the control.
class CellWalker
{
public:
    // The first cell starts one segment size in from the left edge. The geometry is kept by
    // reference, so it must outlive the walker.
    CellWalker(int columns, int rows, const LedGeometry &g, LedSize area)
        : m_columns(columns), m_rows(rows), m_g(g), m_area(area), m_x(g.segmentSize)
    {}

    // Places the characters one by one, then fills the rest of the grid with blank cells. The cell
    // list is moved out, so a walker serves for one run.
    std::vector<LedCell> run(std::u32string_view caption)
    {
        std::u32string text(caption);
        // A leading point gets a blank cell to sit in.
        if (!text.empty() && isPoint(text.front()))
            text.insert(text.begin(), U' ');
        char32_t previous = 0;
        for (const char32_t c : text) {
            if (!step(c, previous))
                return std::move(m_cells);
            previous = c;
        }
        if (m_used < m_columns)
            blanks(m_columns - m_used);
        // Rows below the text are filled when the grid has more cells than the caption has
        // characters. Points and line breaks count as characters; the blank put before a leading
        // point does not.
        if (static_cast<long long>(m_columns) * m_rows > static_cast<long long>(caption.size())) {
            for (int row = m_row + 1; row <= m_rows && m_y < m_area.height; ++row) {
                m_y += m_g.rowAdvance;
                m_x = m_g.segmentSize;
                blanks(m_columns);
            }
        }
        return std::move(m_cells);
    }

private:
    // false: the text ran past the last row and nothing more is drawn.
    bool step(char32_t c, char32_t previous)
    {
        // Only the carriage return starts a row, so a CR LF pair gives one break, not two.
        if (c == U'\n')
            return true;
        if (c == U'\r') {
            if (m_used < m_columns)
                blanks(m_columns - m_used);
            return newRow();
        }
        const std::uint16_t mask = ledCharMask(c);
        // A point shares the cell before it unless the previous character was a point too or the
        // row has no cell yet. In "1.." the first point turns 0x1020 into 0x1022 and the second
        // gets a cell of its own.
        if (isPoint(c) && !isPoint(previous) && m_lastMask) {
            // The point joins the cell drawn last in this row, even when the row is full.
            m_x -= m_g.cellAdvance;
            draw(static_cast<std::uint16_t>(*m_lastMask | mask));
            return true;
        }
        // A full row is left only when another character needs a cell, so text that just fills the
        // last row does not run over and a point can still join its last cell.
        if (m_used == m_columns && !newRow())
            return false;
        draw(mask);
        ++m_used;
        return true;
    }

    bool newRow()
    {
        ++m_row;
        if (m_row > m_rows)
            return false;
        m_y += m_g.rowAdvance;
        m_x = m_g.segmentSize;
        m_used = 0;
        // Without this a point that opens the new row would join the last cell of the row above.
        m_lastMask.reset();
        return true;
    }

    void draw(std::uint16_t mask)
    {
        if (visible())
            m_cells.push_back({m_x, m_y, mask});
        m_x += m_g.cellAdvance;
        m_lastMask = mask;
    }

    void blanks(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The remaining blanks are out of sight; position and m_lastMask end up as if they had
            // been drawn. At width 75, from x 2 with an advance of 17, cells at 2, 19, 36, 53 and
            // 70 are listed.
            if (m_x >= m_area.width) {
                m_x += (count - i) * m_g.cellAdvance;
                m_lastMask = 0;
                break;
            }
            draw(0);
        }
        m_used += count;
    }

    bool visible() const
    {
        // Every segment, round line ends included, lies inside its cell's advance box.
        return m_x < m_area.width && m_x + m_g.cellAdvance > 0 && m_y < m_area.height &&
               m_y + m_g.rowAdvance > 0;
    }

    int m_columns;
    int m_rows;
    const LedGeometry &m_g;
    LedSize m_area;
    int m_x;
    int m_y = 0;
    int m_row = 1;
    int m_used = 0;
    // Empty until the row has a cell; a blank cell holds 0, which still counts as a cell, so a
    // point can join it.
    std::optional<std::uint16_t> m_lastMask;
    std::vector<LedCell> m_cells;
};

} // namespace

LedGeometry ledGeometry(TLEDDrawMode mode, int segmentSize)
{
    LedGeometry g;
    g.segmentSize = std::clamp(segmentSize, kMinSegmentSize, kMaxSegmentSize);
    // At size 1 the polygon factor, size - 1, would be 0 and each shape would shrink to a point,
    // so lines are used whatever the mode.
    g.lines = mode == dmLine || g.segmentSize == 1;
    g.factor = g.lines ? g.segmentSize : g.segmentSize - 1;
    // At size 2 polygons have factor 1 and advance 17 by 30 pixels; lines have factor 2 and
    // advance 16 by 40.
    g.cellAdvance = (g.lines ? 8 : 17) * g.factor;
    g.rowAdvance = (g.lines ? 20 : 30) * g.factor;
    g.penWidth = g.segmentSize;
    return g;
}

std::vector<LedPoint> ledSegmentPoints(const LedGeometry &geometry, int segment)
{
    if (segment < 1 || segment > kLedSegmentCount)
        return {};
    const SegmentShape &s = kSegments[static_cast<std::size_t>(segment - 1)];
    if (geometry.lines)
        return {scaled(s.lineFrom, geometry.factor), scaled(s.lineTo, geometry.factor)};
    std::vector<LedPoint> points;
    for (int i = 0; i < s.polygonPoints; ++i)
        points.push_back(scaled(s.polygon[static_cast<std::size_t>(i)], geometry.factor));
    return points;
}

std::uint16_t ledCharMask(char32_t c)
{
    return c < kMasks.size() ? kMasks[c] : 0;
}

// Works in long long and clamps at the end, so large grids cannot overflow an int and negative
// ones give 0. Four columns and one row at size 2 give 68 by 30 for polygons and 58 by 40 for
// lines.
LedSize ledAutoSize(TLEDDrawMode mode, int segmentSize, int columns, int rows)
{
    const long long ss = std::clamp(segmentSize, kMinSegmentSize, kMaxSegmentSize);
    long long w = 0;
    long long h = 0;
    if (ss == 1) {
        w = 9LL * columns;
        h = 20LL * rows;
    } else if (mode == dmPolygon) {
        w = 17 * (ss - 1) * columns;
        h = 30 * (ss - 1) * rows;
    } else {
        w = 9 * ss * columns - 7 * ss;
        h = 20 * ss * rows;
    }
    return {static_cast<int>(std::clamp<long long>(w, 0, kMaxPixels)),
            static_cast<int>(std::clamp<long long>(h, 0, kMaxPixels))};
}

std::vector<LedCell> ledCells(std::u32string_view caption, int columns, int rows, const LedGeometry &geometry,
                              LedSize area)
{
    return CellWalker(columns, rows, geometry, area).run(caption);
}

LedRenderPlan planLedRender(const LedRenderInput &input)
{
    LedRenderPlan plan;
    plan.geometry = ledGeometry(input.drawMode, input.segmentSize);
    plan.cells =
        ledCells(input.caption, input.columns, input.rows, plan.geometry, {input.width, input.height});

    // Shapes are scaled once for the whole plan; add then copies and shifts them for each cell.
    std::array<std::vector<LedPoint>, kLedSegmentCount> table;
    for (int i = 1; i <= kLedSegmentCount; ++i)
        table[static_cast<std::size_t>(i - 1)] = ledSegmentPoints(plan.geometry, i);

    const auto rgb = [](TColor c) { return c & 0xFFFFFF; };
    const TColor back = rgb(input.backRgb);
    const auto add = [&](const LedCell &cell, int segment, TColor colour) {
        // A segment in the background colour would not show; leave it out.
        if (rgb(colour) == back)
            return;
        LedSegmentDraw d{segment, rgb(colour), table[static_cast<std::size_t>(segment - 1)]};
        for (LedPoint &p : d.points) {
            p.x += cell.x;
            p.y += cell.y;
        }
        plan.segments.push_back(std::move(d));
    };
    for (const LedCell &cell : plan.cells) {
        // Has to come before the bit loop, which would read 0xFFFF as segments 1 to 16 all lit.
        if (cell.mask == kColonMask) {
            add(cell, 17, input.litRgb);
            add(cell, 18, input.litRgb);
            continue;
        }
        for (int i = 1; i <= 16; ++i) {
            // Segment 1 tests 0x8000, segment 14 tests 0x0004 and segment 16 tests 0x0001. A blank
            // cell, mask 0, therefore yields segments 1 to 14 in the unlit colour, unless that is
            // the background's.
            const bool lit = (cell.mask & (0x8000 >> (i - 1))) != 0;
            // An unlit point or comma is not drawn at all.
            if (!lit && i >= 15)
                continue;
            add(cell, i, lit ? input.litRgb : input.unlitRgb);
        }
    }
    return plan;
}
