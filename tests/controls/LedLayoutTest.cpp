// The LED read-out's layout: sizes, character masks, segment points and the cells a caption fills.
#include "controls/LedLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Masks as the character table gives them.
constexpr std::uint16_t k1 = 0x1020, k2 = 0x8784, k3 = 0x870C, k4 = 0x4708, k5 = 0xC30C;
constexpr std::uint16_t kA = 0xC788, kB = 0x952C, kC = 0xC084, kD = 0x942C;
constexpr std::uint16_t kPoint = 0x0002;

struct CellCase
{
    const char *name;
    std::u32string caption;
    int columns;
    int rows;
    std::vector<LedCell> cells;
};

// Polygon geometry, SegmentSize 2: cells 17 pixels apart starting at x = 2, rows 30 apart.
const LedGeometry kPoly = ledGeometry(dmPolygon, 2);

class LedCells : public testing::TestWithParam<CellCase>
{
};

std::set<int> segmentsOfCell(const LedRenderPlan &plan, const LedCell &cell)
{
    // Every segment's points lie inside its cell, so the first point tells which cell it belongs to.
    std::set<int> found;
    for (const LedSegmentDraw &s : plan.segments) {
        const LedPoint p = s.points.front();
        if (p.x >= cell.x && p.x < cell.x + plan.geometry.cellAdvance && p.y >= cell.y &&
            p.y < cell.y + plan.geometry.rowAdvance)
            found.insert(s.segment);
    }
    return found;
}

} // namespace

TEST(LedLayout, AutoSize)
{
    // The two read-outs of the CD player.
    EXPECT_EQ(ledAutoSize(dmPolygon, 2, 2, 1), (LedSize{34, 30}));
    EXPECT_EQ(ledAutoSize(dmLine, 1, 5, 1), (LedSize{45, 20}));
    EXPECT_EQ(ledAutoSize(dmPolygon, 1, 5, 1), (LedSize{45, 20}));
    EXPECT_EQ(ledAutoSize(dmPolygon, 4, 3, 2), (LedSize{153, 180}));
    EXPECT_EQ(ledAutoSize(dmLine, 3, 4, 2), (LedSize{87, 120}));
    // Beyond what a window can be, and below nothing.
    EXPECT_EQ(ledAutoSize(dmPolygon, 16, 32767, 32767), (LedSize{32767, 32767}));
    EXPECT_EQ(ledAutoSize(dmLine, 2, -3, -1), (LedSize{0, 0}));
}

TEST(LedLayout, CharacterMasks)
{
    EXPECT_EQ(ledCharMask(U'A'), kA);
    EXPECT_EQ(ledCharMask(U'0'), 0xCCCC);
    EXPECT_EQ(ledCharMask(U'\\'), 0x2010);
    EXPECT_EQ(ledCharMask(U'*'), 0x3B70);
    EXPECT_EQ(ledCharMask(U':'), kColonMask);
    for (char32_t c = U'a'; c <= U'z'; ++c)
        EXPECT_EQ(ledCharMask(c), ledCharMask(c - U'a' + U'A')) << static_cast<char>(c);
    for (char32_t blank : {U' ', U';', U'=', U'?', U'@', U'[', U'_', U'`', U'{', U'~', char32_t{0x7F},
                           char32_t{0xE9}, char32_t{0x1F600}, char32_t{0}})
        EXPECT_EQ(ledCharMask(blank), 0) << static_cast<unsigned>(blank);
}

TEST(LedLayout, SegmentPointsRoundHalvesToEven)
{
    // Polygon geometry at SegmentSize 2 (factor 1): 3.5 gives 4 and 10.5 gives 10.
    EXPECT_EQ(ledSegmentPoints(kPoly, 3), (std::vector<LedPoint>{{4, 4}, {6, 9}, {6, 13}, {4, 8}}));
    EXPECT_EQ(ledSegmentPoints(kPoly, 5), (std::vector<LedPoint>{{10, 4}, {10, 8}, {8, 13}, {8, 9}}));
    EXPECT_EQ(ledSegmentPoints(kPoly, 16).size(), 5u);
    EXPECT_EQ(ledSegmentPoints(kPoly, 1).size(), 6u);
    // SegmentSize 3: factor 2.
    EXPECT_EQ(ledSegmentPoints(ledGeometry(dmPolygon, 3), 17),
              (std::vector<LedPoint>{{12, 20}, {16, 20}, {16, 24}, {12, 24}}));
    // dmPolygon at SegmentSize 1 falls back to lines, factor 1.
    const LedGeometry thin = ledGeometry(dmPolygon, 1);
    EXPECT_TRUE(thin.lines);
    EXPECT_EQ(ledSegmentPoints(thin, 15), (std::vector<LedPoint>{{7, 14}, {8, 14}}));
    EXPECT_EQ(ledSegmentPoints(ledGeometry(dmLine, 3), 12), (std::vector<LedPoint>{{14, 27}, {18, 39}}));
    EXPECT_TRUE(ledSegmentPoints(kPoly, 19).empty());
}

TEST(LedLayout, Geometry)
{
    EXPECT_FALSE(kPoly.lines);
    EXPECT_EQ(kPoly.cellAdvance, 17);
    EXPECT_EQ(kPoly.rowAdvance, 30);
    const LedGeometry lines = ledGeometry(dmLine, 3);
    EXPECT_TRUE(lines.lines);
    EXPECT_EQ(lines.cellAdvance, 24);
    EXPECT_EQ(lines.rowAdvance, 60);
    EXPECT_EQ(lines.penWidth, 3);
    EXPECT_EQ(ledGeometry(dmPolygon, 40).segmentSize, 16);
    EXPECT_EQ(ledGeometry(dmPolygon, 0).segmentSize, 1);
}

TEST_P(LedCells, FillTheGrid)
{
    const CellCase &c = GetParam();
    const LedSize area = ledAutoSize(dmPolygon, 2, c.columns, c.rows);
    EXPECT_EQ(ledCells(c.caption, c.columns, c.rows, kPoly, area), c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    LedLayout, LedCells,
    testing::Values(
        // The point joins the digit before it: two cells used, then two blank ones.
        CellCase{"DigitPointDigit",
                 U"1.5",
                 4,
                 1,
                 {{2, 0, k1}, {2, 0, k1 | kPoint}, {19, 0, k5}, {36, 0, 0}, {53, 0, 0}}},
        // A leading point sits in a blank cell of its own.
        CellCase{
            "LeadingPoint", U".5", 4, 1, {{2, 0, 0}, {2, 0, kPoint}, {19, 0, k5}, {36, 0, 0}, {53, 0, 0}}},
        CellCase{"LowerCase", U"ab", 2, 1, {{2, 0, kA}, {19, 0, kB}}},
        // Outside the table: a blank cell.
        CellCase{"Unknown", U"@", 1, 1, {{2, 0, 0}}},
        // The first row ends in blank cells and the second row is all blank.
        CellCase{"ShortCaptionTwoRows",
                 U"AB",
                 4,
                 2,
                 {{2, 0, kA},
                  {19, 0, kB},
                  {36, 0, 0},
                  {53, 0, 0},
                  {2, 30, 0},
                  {19, 30, 0},
                  {36, 30, 0},
                  {53, 30, 0}}},
        // Wraps into the second row; no blank row is added.
        CellCase{"Wraps", U"ABCD", 2, 2, {{2, 0, kA}, {19, 0, kB}, {2, 30, kC}, {19, 30, kD}}},
        // A carriage return blanks the rest of the row; a line feed is nothing.
        CellCase{"CarriageReturn",
                 U"A\r\nB",
                 3,
                 2,
                 {{2, 0, kA}, {19, 0, 0}, {36, 0, 0}, {2, 30, kB}, {19, 30, 0}, {36, 30, 0}}},
        // A carriage return in the last row stops the rendering.
        CellCase{"ReturnInLastRow", U"A\rB", 3, 1, {{2, 0, kA}, {19, 0, 0}, {36, 0, 0}}},
        // Text beyond the last row is not drawn.
        CellCase{"TooLong", U"ABC", 2, 1, {{2, 0, kA}, {19, 0, kB}}},
        // A point after a full row still belongs to the last digit of that row.
        CellCase{"PointAfterFullRow",
                 U"1234.",
                 4,
                 1,
                 {{2, 0, k1}, {19, 0, k2}, {36, 0, k3}, {53, 0, k4}, {53, 0, k4 | kPoint}}},
        // A second point takes a cell of its own, and that cell counts.
        CellCase{"TwoPoints",
                 U"1..2",
                 4,
                 1,
                 {{2, 0, k1}, {2, 0, k1 | kPoint}, {19, 0, kPoint}, {36, 0, k2}, {53, 0, 0}}},
        // A line feed does not come between a digit and its point.
        CellCase{"PointAfterLineFeed", U"5\n.", 1, 1, {{2, 0, k5}, {2, 0, k5 | kPoint}}},
        // At the start of a row a point takes a blank cell, as at the start of the caption.
        CellCase{"PointStartsRow", U"A\r.5", 2, 2, {{2, 0, kA}, {19, 0, 0}, {2, 30, kPoint}, {19, 30, k5}}}),
    [](const testing::TestParamInfo<CellCase> &param) { return std::string(param.param.name); });

TEST(LedLayout, ColonCellShowsOnlyItsDots)
{
    // The CD player's position read-out: lines at SegmentSize 1, 5 columns.
    LedRenderInput in;
    in.caption = U"12:34";
    in.columns = 5;
    in.drawMode = dmLine;
    in.segmentSize = 1;
    in.width = 45;
    in.height = 20;
    const LedRenderPlan plan = planLedRender(in);
    ASSERT_EQ(plan.cells,
              (std::vector<LedCell>{{1, 0, k1}, {9, 0, k2}, {17, 0, kColonMask}, {25, 0, k3}, {33, 0, k4}}));
    EXPECT_EQ(segmentsOfCell(plan, plan.cells[2]), (std::set<int>{17, 18}));
    for (const LedSegmentDraw &s : plan.segments) {
        if (s.segment >= 17) {
            EXPECT_EQ(s.rgb, in.litRgb);
        }
    }
    // A digit: its 14 bars (lit or unlit), never an unlit point or comma.
    EXPECT_EQ(segmentsOfCell(plan, plan.cells[0]),
              (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(plan.segments.front().points, (std::vector<LedPoint>{{3, 2}, {7, 2}}));
}

TEST(LedLayout, SegmentColours)
{
    LedRenderInput in;
    in.caption = U"1.";
    in.columns = 1;
    in.width = 17;
    in.height = 30;
    const LedRenderPlan plan = planLedRender(in);
    std::set<int> lit;
    std::set<int> unlit;
    for (const LedSegmentDraw &s : plan.segments)
        (s.rgb == in.litRgb ? lit : unlit).insert(s.segment);
    // The second draw of the cell (with its point) carries the lit point.
    EXPECT_EQ(lit, (std::set<int>{4, 11, 15}));
    EXPECT_EQ(unlit, (std::set<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14}));

    // Unlit segments in the background colour are not drawn at all; nor are lit ones.
    in.unlitRgb = in.backRgb;
    const LedRenderPlan dark = planLedRender(in);
    for (const LedSegmentDraw &s : dark.segments)
        EXPECT_EQ(s.rgb, in.litRgb);
    EXPECT_EQ(dark.segments.size(), 2u + 3u);
    in.litRgb = in.backRgb;
    EXPECT_TRUE(planLedRender(in).segments.empty());
}

TEST(LedLayout, HugeGridStaysWithinTheControl)
{
    // A grid far beyond the control: only what can be seen is listed, and it does not take long.
    const std::vector<LedCell> cells = ledCells(U"AB", 32767, 32767, kPoly, {68, 30});
    EXPECT_EQ(cells, (std::vector<LedCell>{{2, 0, kA}, {19, 0, kB}, {36, 0, 0}, {53, 0, 0}}));
}
