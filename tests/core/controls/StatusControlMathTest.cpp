// The arithmetic of the gauge, the level meter and the ring dial.
#include <gtest/gtest.h>
#include <cstdint>
#include <limits>
#include "core/controls/ColorRef.h"
#include "core/controls/GaugeMath.h"
#include "core/controls/IndicatorMath.h"
#include "core/controls/WheelMath.h"

using namespace vantora;

// Results truncate: 2 in 0..3 gives 66.67, which becomes 66. Progress is clamped into the range,
// so 150 gives 100 and -5 gives 0. A range with Min at or above Max gives 0. The two full-range
// int64 cases expect results computed without wrapping. max / 4 * 3 is just under three quarters
// of max, so it gives 74.
TEST(GaugeMath, PercentDoneTruncatesWithinTheRangeAndIsZeroForAnEmptyRange) {
    struct {
        std::int64_t Min, Max, Progress;
        int Percent;
    } cases[] = {
        {0, 100, 0, 0},
        {0, 100, 100, 100},
        {0, 100, 57, 57},
        {0, 3, 2, 66},
        {10, 20, 15, 50},
        {-50, 50, 0, 50},
        {0, 100, 150, 100},
        {0, 100, -5, 0},
        {7, 7, 7, 0},
        {0, 0, 0, 0},
        {50, 10, 30, 0}, // an inverted range is treated as empty
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), 0, 50},
        {0, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() / 4 * 3, 74},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GaugePercentDone(c.Min, c.Max, c.Progress), c.Percent)
            << c.Min << ".." << c.Max << " at " << c.Progress;
}

TEST(GaugeMath, ProgressClampsBarLengthTruncatesAndTextAppendsThePercent) {
    // ClampGaugeProgress clamps into Min..Max, and equal ends give that single value.
    EXPECT_EQ(ClampGaugeProgress(0, 100, 250), 100);
    EXPECT_EQ(ClampGaugeProgress(0, 100, -1), 0);
    EXPECT_EQ(ClampGaugeProgress(5, 5, 9), 5);
    // 199 × 50 / 100 = 99.5, truncated to 99.
    EXPECT_EQ(GaugeBarLength(199, 50), 99);
    EXPECT_EQ(GaugeBarLength(200, 100), 200);
    EXPECT_EQ(GaugeBarLength(0, 50), 0);
    // The percent is appended only when the flag is true; with false the text comes back
    // unchanged, and an empty prefix gives the bare percent.
    EXPECT_EQ(GaugeText(L"Mem: ", 42, true), L"Mem: 42%");
    EXPECT_EQ(GaugeText(L"CPU: 12.50%", 12, false), L"CPU: 12.50%");
    EXPECT_EQ(GaugeText(L"", 0, true), L"0%");
}

TEST(IndicatorMath, RowsAndTheLitThresholdFollowHeightAndPosition) {
    // The 128-pixel cases use 41 rows: at position 50 the threshold is 40 × 50 / 100 = 20, and
    // position 0 gives 40. Positions outside 0..100 act as clamped.
    EXPECT_EQ(IndicatorRowCount(128), 41);
    struct {
        int Height, Position, Threshold;
    } cases[] = {
        {128, 50, 20}, {128, 100, 0}, {128, 0, 40},
        {128, 150, 0}, {128, -3, 40}, {96, 25, 22}, // 30 x 75 / 100 = 22.5: half to even
        {99, 25, 23},                               // 31 x 75 / 100 = 23.25
        {6, 0, 0},                                  // a single row is the last row: lit even at 0
        {3, 50, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndicatorThreshold(c.Height, c.Position), c.Threshold) << c.Height << " at " << c.Position;
    EXPECT_EQ(IndicatorRowCount(6), 1);
    EXPECT_EQ(IndicatorRowCount(5), 0);
    EXPECT_EQ(IndicatorRowCount(0), 0);

    // Row 40 of a meter 32 wide lies at y 122..123. Its left half runs from 15 out to 4 and its
    // right half from 17 out to 27, around the middle column.
    const TIndicatorRow r = IndicatorRow(32, 40);
    EXPECT_EQ(r.Y1, 122);
    EXPECT_EQ(r.Y2, 123);
    EXPECT_EQ(r.LeftFrom, 15);
    EXPECT_EQ(r.LeftTo, 4);
    EXPECT_EQ(r.RightFrom, 17);
    EXPECT_EQ(r.RightTo, 27);
    // Each channel is halved with truncation: 255 becomes 127, 0x55 becomes 0x2A, 0x8E becomes
    // 0x47 and 0xD5 becomes 0x6A.
    EXPECT_EQ(IndicatorShadowColor(MakeColorRef(0, 255, 0)), MakeColorRef(0, 127, 0));
    EXPECT_EQ(IndicatorShadowColor(MakeColorRef(0x55, 0x8E, 0xD5)), MakeColorRef(0x2A, 0x47, 0x6A));
}

TEST(WheelMath, MaxStaysAboveMinAndPositionWithinTheRange) {
    // Max is raised to Min + 1 when it does not exceed Min, except at INT_MAX, where it stays
    // INT_MAX.
    EXPECT_EQ(WheelMax(0, 0), 1);
    EXPECT_EQ(WheelMax(10, 5), 11);
    EXPECT_EQ(WheelMax(0, 100), 100);
    EXPECT_EQ(WheelMax(std::numeric_limits<int>::max(), 0), std::numeric_limits<int>::max());
    // The position is clamped after Max is raised, so the range 0..0 with 5 gives 1.
    EXPECT_EQ(ClampWheelPosition(0, 0, 5), 1);
    EXPECT_EQ(ClampWheelPosition(10, 20, 3), 10);
    EXPECT_EQ(ClampWheelInnerSize(100), 99);
    EXPECT_EQ(ClampWheelInnerSize(-1), 0);

    // Max = Min = 0 keeps Max 1; position 0 shows no sector and "0%".
    EXPECT_EQ(WheelText(0, 0, 0), L"0%");
    EXPECT_EQ(WheelAngle(0, 0, 0, 0), 0.0);
    // With the raised Max of 1, position 1 shows 100%. 2 of 0..3 truncates to 66%, and -5 in
    // -10..10 is 5 of 20, so 25%. Where Max cannot rise above INT_MAX the span is empty and the
    // text is 0%.
    EXPECT_EQ(WheelText(1, 0, 0), L"100%");
    EXPECT_EQ(WheelText(2, 0, 3), L"66%");
    EXPECT_EQ(WheelText(-5, -10, 10), L"25%");
    EXPECT_EQ(WheelText(7, std::numeric_limits<int>::max(), 0), L"0%");
}

TEST(WheelMath, AnglesColoursDialPlacementAndTextShift) {
    // A quarter of the range is 90 degrees. The last argument is added, so half the range with 30
    // gives 180 + 30 = 210. Position 150 is clamped and gives a full 360.
    EXPECT_DOUBLE_EQ(WheelAngle(25, 0, 100, 0), 90.0);
    EXPECT_DOUBLE_EQ(WheelAngle(50, 0, 100, 30), 210.0);
    EXPECT_DOUBLE_EQ(WheelAngle(150, 0, 100, 0), 360.0);

    const TColorRef maroon = MakeColorRef(128, 0, 0), red = MakeColorRef(255, 0, 0);
    // gmNone returns the end colour whatever the position. gmPosition moves from the start colour
    // to the end colour with the position.
    EXPECT_EQ(WheelDoneColor(TGradientMode::gmNone, maroon, red, 10, 0, 100), red);
    EXPECT_EQ(WheelDoneColor(TGradientMode::gmPosition, maroon, red, 0, 0, 100), maroon);
    EXPECT_EQ(WheelDoneColor(TGradientMode::gmPosition, maroon, red, 100, 0, 100), red);
    // 128 + 127 / 2 = 191.5 rounds to the even 192.
    EXPECT_EQ(WheelDoneColor(TGradientMode::gmPosition, maroon, red, 50, 0, 100), MakeColorRef(192, 0, 0));
    EXPECT_EQ(
        WheelDoneColor(TGradientMode::gmPosition, MakeColorRef(0, 0, 10), MakeColorRef(0, 0, 20), 25, 0, 100),
        MakeColorRef(0, 0, 12)); // 12.5 -> 12

    // The dial is a square with the shorter side. It is centred, or pushed to one end of the
    // longer axis. A negative width gives an empty square at the middle of the height, 5.
    EXPECT_EQ(WheelDialRect(100, 60, TProgressAlign::paCenter), (TRectI{20, 0, 80, 60}));
    EXPECT_EQ(WheelDialRect(100, 60, TProgressAlign::paLeftOrTop), (TRectI{0, 0, 60, 60}));
    EXPECT_EQ(WheelDialRect(100, 60, TProgressAlign::paRightOrBottom), (TRectI{40, 0, 100, 60}));
    EXPECT_EQ(WheelDialRect(50, 90, TProgressAlign::paRightOrBottom), (TRectI{0, 40, 50, 90}));
    EXPECT_EQ(WheelDialRect(-4, 10, TProgressAlign::paCenter), (TRectI{0, 5, 0, 5}));
    EXPECT_EQ(WheelTextShift(75, 80), 1);
    EXPECT_EQ(WheelTextShift(75, 79), 0);
}

// The fraction is clamped to 0..1, so 2.0 gives the end colour and -1 the start colour.
TEST(ColorRef, InterpolationLuminosityAndBlending) {
    EXPECT_EQ(InterpolateColor(MakeColorRef(0, 0, 0), MakeColorRef(255, 255, 255), 2.0),
              MakeColorRef(255, 255, 255));
    EXPECT_EQ(InterpolateColor(MakeColorRef(10, 20, 30), MakeColorRef(20, 40, 60), -1),
              MakeColorRef(10, 20, 30));
    // +50 moves halfway toward white: 100 + 155 / 2 = 177.5, which becomes 178. -50 halves each
    // channel toward black.
    EXPECT_EQ(AdjustLuminosity(MakeColorRef(100, 100, 100), 50), MakeColorRef(178, 178, 178)); // 177.5 -> 178
    EXPECT_EQ(AdjustLuminosity(MakeColorRef(100, 100, 100), -50), MakeColorRef(50, 50, 50));
    EXPECT_EQ(AdjustLuminosity(MakeColorRef(1, 2, 3), 0), MakeColorRef(1, 2, 3));
    // 204 of 255 of red over black gives 204 in the red channel.
    EXPECT_EQ(BlendColor(MakeColorRef(0, 0, 0), MakeColorRef(255, 0, 0), 204), MakeColorRef(204, 0, 0));
}
