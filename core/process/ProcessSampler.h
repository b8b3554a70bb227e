#pragma once
// The pass of the process monitor: one snapshot of all processes, one record per running process (found
// through a table keyed by process id and creation time, listed in order of first appearance), ended
// processes dropped, and the derived figures: CPU use of the machine, of each processor, of each process and
// of each thread of a watched process; the processes with the highest CPU, memory and I/O use; totals; clock
// and power figures; and the rows handed out once per sample period. No thread and no lock here: the
// monitor thread (engine/SysProcMon.h) runs the passes and guards this state.
//
// Buffers and records are reused: a pass over an unchanged set of processes allocates nothing.
#include "core/performance/CPURecord.h"
#include "core/process/ProcessRecord.h"
#include "core/process/ProcessSamplerSources.h"
#include "core/base/Sample.h"
#include "core/process/SampleData.h"
#include "core/process/ThreadTexts.h"
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vantora {

struct TProcessSamplerOptions {
    // Statistics, CPU and clock figures, totals and maximum ids are computed only while on.
    bool PerformanceMeasuring = true;
    // Parent and child figures and the watched-process work (the first-sight evaluation is the filler's).
    bool EvaluateProcessInfo = true;
    bool EnumerateThreads = false, EnumerateModules = false, EnumerateHandles = false;
    bool EvaluateSymbols = false;
};

// What a pass asks of the thread that runs it.
struct TPassOutcome {
    bool RaiseEvents = false; // not the first pass
    bool SampleDue = false;   // a sample period has ended: OnSample follows OnInterval
};

class TProcessSampler {
public:
    // Affinity masks are read through each process's handle: for a new record, in every pass while the
    // process is watched, and otherwise for one record every this many passes, in list order. Reading them
    // all in every pass cost more than the snapshot itself under Wine, where each call is a round trip to the
    // server (measured with 60 processes: 113 us a call, some over 1 ms under load; even one call in every
    // pass moved the median pass from 1.2 to 1.7 times the snapshot).
    static constexpr std::uint64_t kAffinityTurnPasses = 4;

    // Takes the processor counts, sizes the per-processor tables, feeds the clock's first reading and takes
    // the first frequency distribution. The sources must outlive the sampler.
    TProcessSampler(IProcessSnapshotSource& ASnapshot, ISystemFigureSource& AFigures,
                    IProcessRecordFiller& AFiller);
    ~TProcessSampler();
    TProcessSampler(const TProcessSampler&) = delete;
    TProcessSampler& operator=(const TProcessSampler&) = delete;

    TProcessSamplerOptions Options;

    // The pass interval and the sample period (0: no samples) in milliseconds. A sample period is never
    // shorter than the interval: setting a shorter one stores the interval, and raising the interval above a
    // sample period raises that too.
    std::uint32_t Interval() const noexcept { return FInterval; }
    void SetInterval(std::uint32_t AValue) noexcept;
    std::uint32_t SamplePeriod() const noexcept { return FSamplePeriod; }
    void SetSamplePeriod(std::uint32_t AValue) noexcept;
    TSampleMethod SampleMethod() const noexcept { return FSampleMethod; }
    void SetSampleMethod(TSampleMethod AValue) noexcept { FSampleMethod = AValue; }

    // One step of the monitor thread, everything it does under the lock: the clock, the per-processor
    // times, the pass itself, and at the end of a sample period the sample rows (when ABuildSamples) and
    // the restart of the averages. An exception in the pass or in building the rows is reported to the
    // exception hook and the step goes on.
    TPassOutcome RunPass(bool ABuildSamples);
    // After the events of a step: a sample period that was handed out starts again. Ends the first pass.
    void EndPass(const TPassOutcome& AOutcome);
    // The next pass already raises the events.
    void SkipFirstPass() noexcept { FFirstPass = false; }
    bool FirstPass() const noexcept { return FFirstPass; }
    // The pass alone: snapshot, records, figures.
    void RefreshData();

    // Records, in order of first appearance.
    std::size_t RecordCount() const noexcept { return FList.size(); }
    const TProcessRecord& Record(std::size_t AIndex) const { return *FList[AIndex]; }
    // The record of APID, or nullptr.
    const TProcessRecord* FindRecord(std::uint32_t APID) const;
    // The record of the program's own process, or nullptr before the first pass that saw it.
    const TProcessRecord* OwnRecord() const noexcept { return FOwnRecord; }
    // Releases every record, and empties the watch list and the thread texts.
    void Clear();
    // The ids of every descendant of APID, parents before their children.
    std::vector<std::uint32_t> Descendants(std::uint32_t APID) const;

    // Watched processes get their window count and thread, module and handle lists in every pass. Either
    // change empties the lists of the process's record, so a watch starts afresh.
    void SetWatched(std::uint32_t APID, bool AValue);
    bool IsWatched(std::uint32_t APID) const;
    // The affinity the program has just given APID, so the record shows it before its turn comes.
    void NoteAffinity(std::uint32_t APID, NativeUInt AMask);
    void ClearWatch() { FWatched.clear(); }

    TThreadTexts& ThreadTexts() noexcept { return FThreadTexts; }
    const TThreadTexts& ThreadTexts() const noexcept { return FThreadTexts; }

    // Figures of the last pass.
    std::uint32_t MaxCPUUsageProcessID() const noexcept { return FMaxCPUPID; }
    std::uint32_t MaxMemUsageProcessID() const noexcept { return FMaxMemPID; }
    std::uint32_t MaxIOUsageProcessID() const noexcept { return FMaxIOPID; }
    std::uint64_t TotalProcessPrivateBytes() const noexcept { return FTotalPPB; }
    std::uint64_t TotalProcessWorkingSet() const noexcept { return FTotalWS; }
    const TSample& CPUUsage() const noexcept { return FCPUUsage; }
    const TSample& Memory() const noexcept { return FMemory; }
    const TSample& Ticks() const noexcept { return FTicks; }
    const TSample& CPUCurrentClock() const noexcept { return FCPUCurClock; }
    const TSample& CPUMaxClock() const noexcept { return FCPUMaxClock; }
    const TCPUData& CPUData() const noexcept { return FCPUData; }
    const TPowerStatus& PowerStatus() const noexcept { return FPS; }
    // The machine-wide memory and object figures, read once per pass (while performance is measured).
    const TSystemPerformance& SystemPerformance() const noexcept { return FPerformance; }
    std::uint32_t CPUCount() const noexcept { return FCPUCount; }
    std::uint32_t CPUCoreCount() const noexcept { return FCPUCoreCount; }
    std::uint32_t CPUPackageCount() const noexcept { return FCPUPackageCount; }
    // Cycles of all processors in the last pass; -1 when none were counted.
    double TotalCycles() const noexcept { return FTotalCycles; }

    // The rows of the last sample period; the array is the sampler's and is rebuilt for every period.
    TSampleData& SampleData() noexcept { return FSampleData; }

private:
    struct TSlot {
        TProcessRecord* Record = nullptr;
        std::int64_t CreateTime = 0; // the snapshot's raw creation time: with the id, the record's key
    };

    void UpdateProcessorTimes();
    void UpdateSystemFigures();
    void MatchRecords(const TSnapshotView& AView);
    void RemoveEnded();
    void UpdateMachineUsage();
    void UpdateRecord(const TSnapshotEntry& AEntry, TProcessRecord& ARecord);
    void BuildSampleData();
    void ClearAccumulators();
    double EntryCycles(const TSnapshotEntry& AEntry) const;
    // The machine has cycle counters, so process and thread figures come from cycles rather than times.
    bool HasCycleCounters() const noexcept { return FCPUCycle.Value != 0; }

    IProcessSnapshotSource& FSnapshot;
    ISystemFigureSource& FFigures;
    IProcessRecordFiller& FFiller;

    std::vector<std::unique_ptr<TProcessRecord>> FList;
    std::unordered_map<std::uint32_t, TSlot> FTable;
    TProcessLookup FLookup;
    TWatchContext FWatchContext;
    std::vector<std::uint32_t> FWatched;
    TThreadTexts FThreadTexts;
    TProcessRecord* FOwnRecord = nullptr;
    const TProcessRecord* FAffinityTurn = nullptr;
    std::uint32_t FOwnPID = 0;

    std::uint32_t FInterval = 1000;
    std::uint32_t FSamplePeriod = 0;
    TSampleMethod FSampleMethod = smAverage;
    bool FFirstPass = true;
    std::uint64_t FPassNumber = 0;

    std::uint32_t FMaxCPUPID = 0, FMaxMemPID = 0, FMaxIOPID = 0;
    double FMaxCPU = 0, FMaxMem = 0, FMaxIO = 0; // running maxima of the current pass
    std::uint64_t FTotalPPB = 0, FTotalWS = 0;
    double FTotalCycles = -1;

    TSample FCPUUsage, FMemory, FTicks;
    TSample FCPUMaxClock, FCPUCurClock;
    TSample FCPUCycle, FCPUIdleCycle, FCPUTotalTime;
    TSamples FCPUIdle, FCPUKernel, FCPUUser;
    TCPUData FCPUData;
    TPowerStatus FPS;
    TSystemPerformance FPerformance;
    std::uint32_t FCPUCount = 1, FCPUCoreCount = 0, FCPUPackageCount = 0;

    // Scratch buffers of the system queries, sized once.
    std::vector<TProcessorTimes> FTimes;
    bool FTimesFresh = false; // FTimes holds this pass's per-processor times
    std::vector<std::uint64_t> FCycles, FIdleCycles;
    std::vector<TProcessorPower> FPower;
    std::vector<std::uint8_t> FPrevDistribution, FCurDistribution;
    bool FHavePrevDistribution = false, FHaveCurDistribution = false;

    TSampleData FSampleData;
    std::wstring FOSName;
};

} // namespace vantora
