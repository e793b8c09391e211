// Clock reading texts, frame scaling with both roundings, the text room and the font fitting's end.
#include "core/tick/ClockFrame.h"
#include "core/tick/ReadClock.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ReadClock, TextsAndValues)
{
    struct Case
    {
        int h, m, s;
        bool sec;
        const char *text;
        int clockHour;
    };
    const Case cases[] = {
        {12, 0, 0, false, "12:00 PM", 12}, {0, 0, 0, false, "12:00 AM", 12}, {0, 5, 0, false, "12:05 AM", 12},
        {9, 7, 3, true, "9:07:03 AM", 9},  {19, 5, 59, false, "7:05 PM", 7}, {13, 0, 0, false, "1:00 PM", 1},
    };
    const TDateTime day = encodeDate(1996, 3, 4);
    for (const Case &c : cases) {
        const ClockReading r = ReadClock(day + encodeTime(c.h, c.m, c.s, 250), c.sec);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.ClockHour, c.clockHour);
        EXPECT_EQ(r.ClockMinute, c.m);
        EXPECT_EQ(minuteNumber(r.CurrentMinute), minuteNumber(day + encodeTime(c.h, c.m)));
        EXPECT_EQ(decodeTime(r.CurrentMinute).second, 0);
    }
}

TEST(ClockFrame, ScaleFrameTruncatesOrRoundsHalvesToEven)
{
    struct Case
    {
        int value, height, truncated, rounded;
    };
    const Case cases[] = {{2, 50, 1, 2}, {1, 99, 1, 2}, {1, 33, 0, 0},
                          {3, 66, 3, 3}, {2, 70, 2, 2}, {0, 500, 0, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(ScaleFrame(c.value, c.height, ScaleRounding::Truncate), c.truncated)
            << c.value << " " << c.height;
        EXPECT_EQ(ScaleFrame(c.value, c.height, ScaleRounding::Round), c.rounded)
            << c.value << " " << c.height;
    }
}

TEST(ClockFrame, MeasureRoom)
{
    const TextRoom both = MeasureRoom(70, 200, 0, 2, true, true);
    EXPECT_EQ(both.MaxFontHeight, 62);
    EXPECT_EQ(both.MaxTextWidth, 192);
    const TextRoom one = MeasureRoom(70, 200, 3, 2, false, true);
    EXPECT_EQ(one.MaxFontHeight, 70 - 6 - 4);
}

TEST(ClockFrame, FitClockFontShrinksInStepsOfFiveAndEnds)
{
    // A text 3 pixels wide per pixel of height.
    auto width = [](int h) { return 3 * h; };
    EXPECT_EQ(FitClockFont(FitMode::Full, TextRoom{60, 200}, 10, width), 60);
    EXPECT_EQ(FitClockFont(FitMode::Full, TextRoom{60, 100}, 10, width), 30);
    // Shrink-only never grows.
    EXPECT_EQ(FitClockFont(FitMode::ShrinkOnly, TextRoom{60, 200}, 20, width), 20);
    // A very narrow window ends at the smallest positive height.
    EXPECT_EQ(FitClockFont(FitMode::Full, TextRoom{60, 0}, 10, width), 1);
    EXPECT_EQ(FitClockFont(FitMode::Full, TextRoom{-8, -8}, 10, width), 1);
}

TEST(ClockFrame, FitClockFontMeasuresOnlyHeightsTheEstimateLeavesInDoubt)
{
    // The same answers as measuring every height; heights estimated a sixteenth over the room are not
    // measured, and an estimate that errs low never makes the fit stop early.
    struct Case
    {
        TextRoom room;
        double roughFactor; // the estimate against the measured width
        int height;
        std::vector<int> measured;
    };
    const Case cases[] = {
        {{100, 150}, 1.0, 50, {50}},
        {{100, 150}, 0.96, 50, {55, 50}},
        {{100, 150}, 0.5, 50, {100, 95, 90, 85, 80, 75, 70, 65, 60, 55, 50}},
        {{100, 400}, 1.0, 100, {100}},
        {{20, 14}, 1.0, 1, {5}}, // at least 4 pixels over before a height is passed over
        {{100, 0}, 1.0, 1, {100, 95, 90, 85, 80, 75, 70, 65, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5}},
    };
    for (const Case &c : cases) {
        std::vector<int> measured;
        auto width = [&](int h) {
            measured.push_back(h);
            return 3 * h;
        };
        auto rough = [&](int h) { return int(3 * h * c.roughFactor); };
        EXPECT_EQ(FitClockFont(FitMode::Full, c.room, 10, width, rough), c.height) << c.room.MaxTextWidth;
        EXPECT_EQ(measured, c.measured) << c.room.MaxTextWidth << " " << c.roughFactor;
    }
}
