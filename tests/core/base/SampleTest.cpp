/*
 * Checks TSample, which keeps the latest reading, its change from the previous reading, extremes
 * and running sums, and TSamples, one TSample per processor with sums and averages across them. It
 * also checks RoundHalfEven, which rounds ties to even and clamps to the int64 range, and the
 * Round accessors built on it.
 */
#include "core/base/Rounding.h"
#include "core/base/Sample.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace vantora;

TEST(Sample, TracksValueChangeExtremesAndAverages) {
    TSample s;
    s.Update(5);
    s.Update(3);
    EXPECT_EQ(s.Value, 3);
    EXPECT_EQ(s.Delta, -2);
    EXPECT_EQ(s.Max, 5);
    // Max and Min include the starting 0, so Max is 5 and Min stays 0.
    EXPECT_EQ(s.Min, 0); // starts at 0 and no reading went below it
    EXPECT_EQ(s.MaxDelta, 5);
    EXPECT_EQ(s.MinDelta, -2);
    EXPECT_EQ(s.AccumulatedValue, 8);
    // AccumulatedDelta is 5 + (-2) = 3, since the first delta is taken from 0.
    EXPECT_EQ(s.AccumulatedDelta, 3);
    EXPECT_EQ(s.AccumulatedCount, 2u);
    EXPECT_EQ(s.AverageValue(), 4);
    // 3 / 2 readings = 1.5: once there are two readings the sum of deltas is divided by the
    // reading count.
    EXPECT_EQ(s.AverageDelta(), 1.5);

    s.Update(-1);
    EXPECT_EQ(s.Min, -1);
    EXPECT_EQ(s.MinDelta, -4);
}

TEST(Sample, AveragesNeedEnoughReadings) {
    TSample s;
    EXPECT_EQ(s.AverageValue(), 0);
    EXPECT_EQ(s.AverageDelta(), 0);
    s.Update(7);
    EXPECT_EQ(s.AverageValue(), 7);
    EXPECT_EQ(s.AverageDelta(), 0); // the single delta is the reading, not a difference
}

TEST(Sample, ClearRestartsAccumulatorsOrEverything) {
    TSample s;
    s.Update(5);
    s.Update(3);
    TSample kept = s;
    kept.Clear(true);
    EXPECT_EQ(kept.AccumulatedValue, 0);
    EXPECT_EQ(kept.AccumulatedDelta, 0);
    EXPECT_EQ(kept.AccumulatedCount, 0u);
    EXPECT_EQ(kept.Value, 3);
    EXPECT_EQ(kept.Delta, -2);
    EXPECT_EQ(kept.Max, 5);
    EXPECT_EQ(kept.MaxDelta, 5);
    EXPECT_EQ(kept.MinDelta, -2);

    // After a partial clear the next delta is still a true difference.
    kept.Update(4);
    // 4 - 3 = 1, using the Value kept by Clear(true).
    EXPECT_EQ(kept.Delta, 1);

    s.Clear(false);
    EXPECT_EQ(s.Value, 0);
    EXPECT_EQ(s.Max, 0);
    EXPECT_EQ(s.MinDelta, 0);
    EXPECT_EQ(s.AccumulatedCount, 0u);
    s.Update(2);
    EXPECT_EQ(s.Delta, 2);
}

TEST(Sample, RoundsHalfToEvenAndNeverOverflows) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    const std::pair<double, std::int64_t> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-2.5, -2},
        {-3.5, -4},
        {2.49, 2},
        {2.51, 3},
        {-2.51, -3},
        {1e300, max},
        {-1e300, min},
        {9223372036854775808.0, max},
        {std::nan(""), 0},
        {4503599627370497.0, 4503599627370497},
    };
    // A value just past the int64 range clamps to max, NaN gives 0, and a large whole double comes
    // back exactly.
    for (auto [v, r] : cases)
        EXPECT_EQ(RoundHalfEven(v), r) << v;

    TSample s;
    s.Update(2.5);
    s.Update(-1.5);
    // The readings 2.5 then -1.5 give a delta of -4, AccumulatedValue 1 and AccumulatedDelta 2.5 -
    // 4 = -1.5, which rounds to -2. Max 2.5 rounds to 2 and Min -1.5 to -2.
    EXPECT_EQ(s.RoundValue(), -2);
    EXPECT_EQ(s.RoundDelta(), -4);
    EXPECT_EQ(s.RoundMax(), 2);
    EXPECT_EQ(s.RoundMin(), -2);
    EXPECT_EQ(s.RoundMaxDelta(), 2);
    EXPECT_EQ(s.RoundMinDelta(), -4);
    EXPECT_EQ(s.RoundAccumulatedValue(), 1);
    EXPECT_EQ(s.RoundAccumulatedDelta(), -2);
}

TEST(Samples, AggregatesPerProcessorCells) {
    TSamples s;
    EXPECT_EQ(s.AverageValue(), 0);
    EXPECT_EQ(s.AverageDelta(), 0);
    s.Items.resize(2);
    EXPECT_TRUE(s.Update(0, 10));
    EXPECT_TRUE(s.Update(1, 30));
    EXPECT_TRUE(s.Update(1, 20));
    EXPECT_FALSE(s.Update(2, 99)); // no such processor: ignored
    EXPECT_EQ(s.Count(), 2u);
    // Sum is 10 + 20 = 30 and SumDelta is 10 + (-10) = 0. SumAccumulatedValue is 10 + 30 + 20 = 60
    // and SumAccumulatedDelta is 10 + 30 - 10 = 30. AverageValue is 30 / 2 cells.
    EXPECT_EQ(s.Sum(), 30);
    EXPECT_EQ(s.SumDelta(), 0);
    EXPECT_EQ(s.SumAccumulatedValue(), 60);
    EXPECT_EQ(s.SumAccumulatedDelta(), 30);
    EXPECT_EQ(s.AverageValue(), 15);
    EXPECT_EQ(s.AverageDelta(), 0);

    s.ClearValues(true);
    EXPECT_EQ(s.SumAccumulatedValue(), 0);
    EXPECT_EQ(s.Sum(), 30);
    s.ClearValues(false);
    EXPECT_EQ(s.Sum(), 0);
    s.Clear();
    EXPECT_EQ(s.Count(), 0u);
}
