/*
 * Checks chart history storage. TChartRing holds 240 points by default: Last() is the newest slot
 * and Shift() moves everything one place older. TAreaChartData keeps one ring per series plus
 * per-point labels. It computes the stacked Base/Top of each series, DataMax and AxisMax, and
 * whether every drawn series is flat. ChartPointAt maps a mouse x within a width to a point index.
 * Hidden series and those added with AddSeries(false, true), which only carry labels, are left out
 * of stacking, maxima and flatness.
 */
#include "core/controls/AreaChartData.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace vantora;

TEST(ChartRing, WriteThenShiftKeepsTheNewestInTheLastTwoPointsPastAFullTurn) {
    TChartRing<double> ring;
    ASSERT_EQ(ring.Count(), 240u);
    const int ticks = 600; // two and a half turns of the ring
    for (int t = 1; t <= ticks; ++t) {
        ring.Last() = t;
        ring.Shift();
    }
    // After 600 ticks ring[i] is 600 - 238 + i, so ring[0] is 362.
    for (std::size_t i = 0; i < 239; ++i)
        ASSERT_EQ(ring[i], ticks - 238 + static_cast<int>(i)) << i;
    EXPECT_EQ(ring[238], ticks);
    // Shift leaves a copy of the newest value in the new last slot, so the last two points are
    // equal.
    EXPECT_EQ(ring[239], ticks);

    // Shift first, then write (the per-processor charts).
    ring.Shift();
    ring.Last() = -1;
    EXPECT_EQ(ring[238], ticks);
    EXPECT_EQ(ring[239], -1);
    ring.Fill(0);
    for (std::size_t i = 0; i < ring.Count(); ++i)
        ASSERT_EQ(ring[i], 0);
}

TEST(AreaChartData, StackingSkipsHiddenAndLabelOnlySeries) {
    TAreaChartData d(4);
    const auto a = d.AddSeries(), b = d.AddSeries(), hidden = d.AddSeries(),
               labels = d.AddSeries(false, true);
    const auto c = d.AddSeries();
    d.SetVisible(hidden, false);
    const double va[] = {1, 2, 3, 4}, vb[] = {10, 0, -5, NAN}, vh[] = {100, 100, 100, 100},
                 vl[] = {1000, 1000, 1000, 1000}, vc[] = {5, 5, 5, 5};
    for (std::size_t i = 0; i < 4; ++i) {
        d.Values(a)[i] = va[i];
        d.Values(b)[i] = vb[i];
        d.Values(hidden)[i] = vh[i];
        d.Values(labels)[i] = vl[i];
        d.Values(c)[i] = vc[i];
    }
    // Overlapping areas all start at 0; the maximum is the largest single value of a drawn series.
    EXPECT_EQ(d.Base(c, 0), 0);
    EXPECT_EQ(d.DataMax(), 10);
    d.Stacked = true;
    // b's Base at point 0 is a's 1.
    EXPECT_EQ(d.Base(b, 0), 1);
    EXPECT_EQ(d.Top(b, 0), 11);
    EXPECT_EQ(d.Base(c, 0), 11) << "the hidden and the label-only series add nothing";
    // At point 2: a's 3, plus b's -5 counted as 0, plus c's 5 gives 8.
    EXPECT_EQ(d.Top(c, 2), 8) << "a negative value counts as 0";
    EXPECT_EQ(d.Top(c, 3), 9) << "so does a value that is not a number";
    // The largest stacked top is at point 0: 1 + 10 + 5 = 16.
    EXPECT_EQ(d.DataMax(), 16);
    EXPECT_EQ(d.AxisMax(), 16);
    d.FixedMax = 100;
    EXPECT_EQ(d.AxisMax(), 100);
    d.FixedMax = 0;
    d.Reset();
    EXPECT_EQ(d.DataMax(), 0);
    EXPECT_EQ(d.AxisMax(), 1) << "an empty chart still has a usable scale";
}

TEST(AreaChartData, FlatOnlyWhileEveryDrawnSeriesHoldsOneValue) {
    TAreaChartData data(4);
    const auto a = data.AddSeries();
    const auto b = data.AddSeries();
    EXPECT_TRUE(data.DrawnFlat()) << "all zeros";
    data.Values(b)[0] = 5;
    EXPECT_FALSE(data.DrawnFlat());
    data.SetVisible(b, false);
    EXPECT_TRUE(data.DrawnFlat()) << "a hidden series draws nothing";
    data.Values(a).Last() = 1;
    EXPECT_FALSE(data.DrawnFlat());
    for (int i = 0; i < 3; ++i)
        data.Shift();
    // Each Shift copies the newest value forward, so three shifts fill all four points with 1.
    EXPECT_TRUE(data.DrawnFlat()) << "the newest value has filled the history";
    EXPECT_EQ(data.Values(a)[0], 1);
}

TEST(AreaChartData, LabelsShiftWithTheValues) {
    TAreaChartData d;
    const auto v = d.AddSeries(), phantom = d.AddSeries(false, true);
    for (int t = 0; t < 300; ++t) {
        d.Values(v).Last() = t;
        d.SetLastLabel(phantom, L"tick " + std::to_wstring(t));
        d.SetLastLabel(v, L"ignored");
        d.Shift();
    }
    // The newest two slots both hold the last label, since Shift copies it forward.
    EXPECT_EQ(d.Label(phantom, 239), L"tick 299");
    EXPECT_EQ(d.Label(phantom, 238), L"tick 299");
    // After 300 ticks the oldest of 240 points is tick 300 - 239 = 61, and the values agree.
    EXPECT_EQ(d.Label(phantom, 0), L"tick 61");
    EXPECT_EQ(d.Values(v)[0], 61);
    // A value series keeps no labels, so its SetLastLabel is ignored; index 240 is past the end
    // and gives an empty label.
    EXPECT_EQ(d.Label(v, 239), L"");
    EXPECT_EQ(d.Label(phantom, 240), L"");
    d.Reset();
    EXPECT_EQ(d.Label(phantom, 239), L"");
}

TEST(AreaChartData, EveryLabelHasRoomForTheLongestTextSoFar) {
    TAreaChartData data(8);
    const auto s = data.AddSeries(false, true);
    // A short text, then a long one, then short ones again: the copies the shifts make fit every slot.
    std::size_t longest = 0;
    for (const std::size_t length : {3u, 100u, 5u, 70u}) {
        data.SetLastLabel(s, std::wstring(length, L'x'));
        data.Shift();
        longest = std::max(longest, length);
        // Every slot, not only the newest, must have room for the longest text so far.
        for (std::size_t i = 0; i < data.Points(); ++i)
            ASSERT_GE(data.Label(s, i).capacity(), longest) << i;
    }
    EXPECT_EQ(data.Label(s, 7), std::wstring(70, L'x'));
    EXPECT_EQ(data.Label(s, 5), std::wstring(5, L'x'));
}

TEST(AreaChartData, MousePositionGivesAPointAlwaysWithinTheSeries) {
    struct {
        int X, Width;
        std::size_t Index;
    } cases[] = {
        {0, 600, 0},     {-20, 600, 0},   {2, 600, 0},      {3, 600, 1},
        {599, 600, 239}, {600, 600, 239}, {5000, 600, 239}, {10, 0, 0},
        {10, -5, 0},     {1, 1, 239},     {120, 240, 120},  {std::numeric_limits<int>::max(), 7, 239},
    };
    // The cases fit x × 240 ÷ width rounded down, then clamped to 0..239. For example 3 of 600
    // gives 1.2, so index 1, and 1 of 1 gives 240, clamped to 239. A width of 0 or less gives 0,
    // and INT_MAX of 7 gives 239 with no overflow.
    for (const auto& c : cases)
        EXPECT_EQ(ChartPointAt(c.X, c.Width), c.Index) << c.X << " of " << c.Width;
    // A chart with no points gives index 0.
    EXPECT_EQ(ChartPointAt(5, 10, 0), 0u);
}
