#pragma once
// The statistic cell behind every rate of the program: fed with successive raw readings, it keeps the last
// value and its change, their extremes, and the sums for averages since the last clear.
#include <cstdint>
#include <vector>

namespace vantora {

struct TSample {
    double Value = 0;
    double Delta = 0;
    double Max = 0;
    // Starts at 0 like every field, so it stays 0 while the readings are not negative.
    double Min = 0;
    double MaxDelta = 0;
    double MinDelta = 0;
    double AccumulatedValue = 0;
    double AccumulatedDelta = 0;
    std::uint32_t AccumulatedCount = 0;

    // Takes a reading. The first one after a full clear yields Delta = the reading itself; consumers that
    // need a true difference skip the case Value == Delta.
    void Update(double ANewValue);
    // Restarts the accumulators; with AOnlyAccumulated false also the value, change and extremes.
    void Clear(bool AOnlyAccumulated);

    double AverageValue() const;
    // Needs two readings: the first delta is not a difference.
    double AverageDelta() const;

    // The field rounded half to even.
    std::int64_t RoundValue() const;
    std::int64_t RoundDelta() const;
    std::int64_t RoundMax() const;
    std::int64_t RoundMin() const;
    std::int64_t RoundMaxDelta() const;
    std::int64_t RoundMinDelta() const;
    std::int64_t RoundAccumulatedValue() const;
    std::int64_t RoundAccumulatedDelta() const;
};

// One cell per logical processor.
struct TSamples {
    std::vector<TSample> Items;

    void Clear() { Items.clear(); }
    void ClearValues(bool AOnlyAccumulated);
    // False, and nothing changed, when AIndex is not an item's index.
    bool Update(std::size_t AIndex, double ANewValue);
    std::size_t Count() const { return Items.size(); }
    double Sum() const;
    double SumDelta() const;
    double SumAccumulatedValue() const;
    double SumAccumulatedDelta() const;
    double AverageValue() const;
    double AverageDelta() const;
};

} // namespace vantora
