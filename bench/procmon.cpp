// Cost of the process monitor's pass on the real system: one steady RefreshData pass against the raw snapshot
// call alone, measured in the same run with at least 60 processes, and the heap allocations of steady passes
// (global operator new is replaced by a counting one).
#include "bench/CountedAllocations.h"
#include "bench/IdleChildren.h"
#include "engine/SysProcMon.h"
#include "platform/process/SystemSnapshot.h"
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

using namespace vantora;

namespace {

constexpr std::size_t kWantedProcesses = 60;
constexpr int kWarmUpPasses = 5;
constexpr int kRounds = 200;

double NowUs() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (const int idle = bench::RunIdleChild(argc, argv); idle >= 0) return idle;

    TSystemSnapshot raw;
    bench::TIdleChildren children;
    if (!children.FillUp(raw, kWantedProcesses)) {
        std::fprintf(stderr, "snapshot failed: %lx\n", static_cast<unsigned long>(raw.LastStatus()));
        return 1;
    }
    // The monitor as the main window sets it up; passes are driven here, its thread never starts.
    TSysProcMonThread monitor(nullptr);
    monitor.SetCalculateHash(true);
    monitor.SetEnumerateHandles(true);
    monitor.SetEnumerateModules(true);
    monitor.SetEnumerateThreads(true);
    for (int i = 0; i < kWarmUpPasses; ++i) {
        raw.Take();
        monitor.RefreshData();
    }

    // Alternating, so both see the same machine (other builds share its two cores); allocations are counted
    // in the monitor's passes only.
    std::vector<double> snapshotUs, passUs;
    snapshotUs.reserve(kRounds);
    passUs.reserve(kRounds);
    std::uint64_t allocations = 0;
    for (int round = 0; round < kRounds; ++round) {
        double start = NowUs();
        raw.Take();
        snapshotUs.push_back(NowUs() - start);
        const std::uint64_t before = bench::GAllocations.load();
        start = NowUs();
        monitor.RefreshData();
        passUs.push_back(NowUs() - start);
        allocations += bench::GAllocations.load() - before;
    }
    const double snapshot = Median(snapshotUs), pass = Median(passUs);
    std::printf("procmon.processes: %zu\n", monitor.GetRecordCount());
    std::printf("procmon.snapshot_us: %.0f\n", snapshot);
    std::printf("procmon.pass_us: %.0f\n", pass);
    std::printf("procmon.pass_vs_snapshot: %.2f\n", pass / snapshot);
    std::printf("procmon.allocs_per_steady_pass: %.2f\n", static_cast<double>(allocations) / kRounds);
    return 0;
}
