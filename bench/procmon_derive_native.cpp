// Cost of the process monitor's derivation alone, natively: one steady pass of the sampler over a synthetic
// snapshot of 5,000 processes and 50,000 threads, with sources that only copy the snapshot's fields (no
// system calls). Built without the sanitizers of the native test tree.
#include "core/process/ProcessSampler.h"
#include "tests/support/FakeProcessSources.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vantora;
using namespace vantora::test;

int main() {
    constexpr std::uint32_t kProcesses = 5000, kThreadsEach = 10;
    constexpr int kRounds = 50;
    TFakeSnapshotSource snapshot;
    TFakeFigureSource figures;
    TFakeRecordFiller filler;
    for (std::uint32_t i = 0; i < kProcesses; ++i) {
        TFakeProc p;
        p.Pid = i * 4;
        p.ParentPid = i == 0 ? 0 : (i / 2) * 4;
        p.Name = u"process" + std::u16string(1, char16_t(u'a' + i % 26)) + u".exe";
        p.Threads = kThreadsEach;
        p.UserTime = 1000 * i;
        p.PrivateBytes = 4096 * (i % 100);
        snapshot.Procs.push_back(std::move(p));
    }
    snapshot.Frozen = true; // the buffer is built once; every pass checks and reads it as a new snapshot
    TProcessSampler sampler(snapshot, figures, filler);
    sampler.SetSamplePeriod(5000);
    for (int i = 0; i < 3; ++i) {
        figures.Now += 1000;
        sampler.EndPass(sampler.RunPass(true));
    }
    std::vector<double> ns;
    for (int round = 0; round < kRounds; ++round) {
        figures.Now += 1000;
        const auto start = std::chrono::steady_clock::now();
        sampler.EndPass(sampler.RunPass(true));
        ns.push_back(
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ns.begin(), ns.end());
    std::printf("procmon.derive_ns_per_process: %.0f\n", ns[ns.size() / 2] / sampler.RecordCount());
    return sampler.RecordCount() == kProcesses ? 0 : 1;
}
