/*
 * Each TSample folds successive readings into its last value, change, extremes and running sums;
 * Clear restarts them, and the averages and Round helpers only read them. TSamples keeps one cell
 * per index, passes readings on by index, and sums or averages one field over all cells.
 */
#include "core/base/Sample.h"
#include "core/base/Rounding.h"

namespace vantora {

// The change is taken against the previous Value before it is overwritten: with Value 10 and a
// reading of 13, Delta is 3 and AccumulatedDelta grows by 3.
void TSample::Update(double ANewValue) {
    const double d = ANewValue - Value;
    AccumulatedDelta += d;
    if (d > MaxDelta) MaxDelta = d;
    if (d < MinDelta) MinDelta = d;
    Delta = d;
    Value = ANewValue;
    AccumulatedValue += ANewValue;
    ++AccumulatedCount;
    if (ANewValue > Max) Max = ANewValue;
    if (ANewValue < Min) Min = ANewValue;
}

void TSample::Clear(bool AOnlyAccumulated) {
    AccumulatedValue = 0;
    AccumulatedDelta = 0;
    AccumulatedCount = 0;
    if (AOnlyAccumulated) return;
    Value = Delta = Max = Min = MaxDelta = MinDelta = 0;
}

// An empty accumulator gives 0 instead of dividing by zero.
double TSample::AverageValue() const {
    return AccumulatedCount ? AccumulatedValue / AccumulatedCount : 0;
}

// The count includes the first reading, whose delta is not a difference: readings 10 and 13 after
// a full clear give deltas 10 and 3, so 13 / 2 = 6.5.
double TSample::AverageDelta() const {
    return AccumulatedCount >= 2 ? AccumulatedDelta / AccumulatedCount : 0;
}

std::int64_t TSample::RoundValue() const {
    return RoundHalfEven(Value);
}
std::int64_t TSample::RoundDelta() const {
    return RoundHalfEven(Delta);
}
std::int64_t TSample::RoundMax() const {
    return RoundHalfEven(Max);
}
std::int64_t TSample::RoundMin() const {
    return RoundHalfEven(Min);
}
std::int64_t TSample::RoundMaxDelta() const {
    return RoundHalfEven(MaxDelta);
}
std::int64_t TSample::RoundMinDelta() const {
    return RoundHalfEven(MinDelta);
}
std::int64_t TSample::RoundAccumulatedValue() const {
    return RoundHalfEven(AccumulatedValue);
}
std::int64_t TSample::RoundAccumulatedDelta() const {
    return RoundHalfEven(AccumulatedDelta);
}

void TSamples::ClearValues(bool AOnlyAccumulated) {
    for (auto& s : Items)
        s.Clear(AOnlyAccumulated);
}

bool TSamples::Update(std::size_t AIndex, double ANewValue) {
    if (AIndex >= Items.size()) return false;
    Items[AIndex].Update(ANewValue);
    return true;
}

namespace {

// A pointer to a member lets this one loop serve all four sums.
double SumOf(const std::vector<TSample>& items, double TSample::*field) {
    double r = 0;
    for (const auto& s : items)
        r += s.*field;
    return r;
}

} // namespace

double TSamples::Sum() const {
    return SumOf(Items, &TSample::Value);
}
double TSamples::SumDelta() const {
    return SumOf(Items, &TSample::Delta);
}
double TSamples::SumAccumulatedValue() const {
    return SumOf(Items, &TSample::AccumulatedValue);
}
double TSamples::SumAccumulatedDelta() const {
    return SumOf(Items, &TSample::AccumulatedDelta);
}

// Divides by the number of cells, not by their reading counts; no cells gives 0.
double TSamples::AverageValue() const {
    return Items.empty() ? 0 : Sum() / Items.size();
}

double TSamples::AverageDelta() const {
    return Items.empty() ? 0 : SumDelta() / Items.size();
}

} // namespace vantora
