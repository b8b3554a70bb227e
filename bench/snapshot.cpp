// Cost of the process snapshot: taking and parsing one snapshot, per process, and the first-sight
// evaluation of a process seen for the first time. Starts idle copies of itself until the machine has at
// least 60 processes (a fresh Wine prefix has about a dozen).
#include "bench/IdleChildren.h"
#include "engine/ImageFactsCache.h"
#include "engine/ProcessEvaluator.h"
#include "platform/process/SystemSnapshot.h"
#include "platform/base/UniqueHandle.h"
#include <windows.h>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

using namespace vantora;

namespace {

constexpr std::size_t kWantedProcesses = 60;
constexpr int kParseRounds = 200;
constexpr int kFirstSightRounds = 5;

double NowUs() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (const int idle = bench::RunIdleChild(argc, argv); idle >= 0) return idle;

    TSystemSnapshot snap;
    bench::TIdleChildren children;
    if (!children.FillUp(snap, kWantedProcesses)) {
        std::fprintf(stderr, "snapshot failed: %lx\n", static_cast<unsigned long>(snap.LastStatus()));
        return 1;
    }
    const std::size_t processes = snap.View().Count();

    // Take and parse: the query, the chain check, and reading every entry's fields and threads.
    std::wstring name;
    std::uint64_t checksum = 0;
    std::size_t entries = 0;
    const double parseStart = NowUs();
    for (int round = 0; round < kParseRounds; ++round) {
        if (!snap.Take()) return 1;
        const TSnapshotView& v = snap.View();
        for (std::size_t i = 0; i < v.Count(); ++i) {
            const TSnapshotEntry e = v.Entry(i);
            e.ImageName(name);
            checksum += e.ProcessId() + e.Memory().WorkingSetSize + e.IO().ReadTransferCount + name.size();
            for (std::uint32_t t = 0; t < e.ThreadCount(); ++t)
                checksum += e.Thread(t).ThreadState;
        }
        entries += v.Count();
    }
    const double parseUs = (NowUs() - parseStart) / static_cast<double>(entries);

    // First sight: every process of a snapshot as new, with the engine's default options and an empty
    // file-facts cache each round, as at program start.
    double firstSightUs = 0;
    std::size_t evaluated = 0;
    for (int round = 0; round < kFirstSightRounds; ++round) {
        ImageFactsCache().Clear();
        TProcessEvaluator evaluator;
        if (!snap.Take()) return 1;
        const TSnapshotView& v = snap.View();
        std::vector<std::unique_ptr<TProcessRecord>> records;
        const TRecordLookup lookup = [&](std::uint32_t pid) -> TProcessRecord* {
            for (auto& r : records)
                if (r->PID == pid) return r.get();
            return nullptr;
        };
        const double start = NowUs();
        evaluator.BeginPass();
        for (std::size_t i = 0; i < v.Count(); ++i) {
            records.push_back(std::make_unique<TProcessRecord>());
            evaluator.CreateRecord(v.Entry(i), *records.back());
            evaluator.FillProcessRecord(v.Entry(i), *records.back(), lookup);
        }
        firstSightUs += NowUs() - start;
        evaluated += v.Count();
        for (auto& r : records)
            evaluator.ReleaseRecord(*r);
    }

    std::printf("snapshot.processes: %zu\n", processes);
    std::printf("snapshot.parse_us_per_process: %.2f\n", parseUs);
    std::printf("snapshot.first_sight_us_per_process: %.1f\n", firstSightUs / static_cast<double>(evaluated));
    if (checksum == 42) std::printf("\n"); // keeps the parse loop from being optimised away
    return 0;
}
