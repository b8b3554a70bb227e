/*
 * Updates one thread's CPU usage, maximum and average from the cycle or time delta of this pass.
 */
#include "core/process/ThreadCpuUsage.h"
#include <algorithm>

namespace vantora {

void UpdateThreadCPUUsage(TThreadRecord& t, std::optional<std::uint64_t> ACycles, double ATotalCycles,
                          double ATotalTimeDelta) {
    // A share of nothing is no usage.
    auto share = [](double part, double whole) { return whole != 0 ? part / whole * 100 : 0.0; };
    if (ACycles) {
        t.Cycles.Update(static_cast<double>(*ACycles));
        // When Value equals Delta the reading counts as a first one, and the previous usage is
        // kept.
        if (t.Cycles.Value != t.Cycles.Delta) t.CPUUsage = share(t.Cycles.Delta, ATotalCycles);
    } else if (t.CPUTime.Value != t.CPUTime.Delta) {
        t.CPUUsage = share(t.CPUTime.Delta, ATotalTimeDelta);
    }
    // This check also catches NaN and a TotalCycles of -1: a delta of 500 then gives -50000, which
    // is stored as 0.
    if (!(t.CPUUsage >= 0 && t.CPUUsage <= 100)) t.CPUUsage = 0;
    t.MaxCPUUsage = std::max(t.MaxCPUUsage, t.CPUUsage);
    // Halving gives more weight to recent passes: an average of 40 followed by a usage of 0 gives
    // 20.
    t.AvgCPUUsage = (t.AvgCPUUsage + t.CPUUsage) / 2;
}

} // namespace vantora
