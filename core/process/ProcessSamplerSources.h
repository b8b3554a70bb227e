#pragma once
// What the process sampler reads from the machine, behind small interfaces: the process snapshot, the
// machine-wide processor, memory and power figures with the clock, and the per-process work of filling a
// record (the first-sight evaluation and the queries through the process handle). The engine plugs in the
// system's implementations; tests plug in fakes and drive passes deterministically.
#include "core/performance/SystemPerformance.h"
#include "core/text/DateTime.h"
#include "core/process/ProcessRecord.h"
#include "core/process/ProcessSnapshotView.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantora {

class IProcessSnapshotSource {
public:
    virtual ~IProcessSnapshotSource() = default;
    // Takes a new snapshot; false when the query failed (View() is then empty).
    virtual bool Take() = 0;
    virtual const TSnapshotView& View() const = 0;
};

// Times of one processor in 100-ns units; Kernel includes Idle, as the system reports it.
struct TProcessorTimes {
    std::uint64_t Idle = 0, Kernel = 0, User = 0;
};

// One processor's clock figures from the power information.
struct TProcessorPower {
    std::uint32_t Number = 0, MaxMhz = 0, CurrentMhz = 0, MhzLimit = 0;
};

// The system's power status as reported.
struct TPowerStatus {
    std::uint8_t ACLineStatus = 0;
    std::uint8_t BatteryFlag = 0;
    std::uint8_t BatteryLifePercent = 0;
    std::uint32_t BatteryLifeTime = 0; // seconds
};

class ISystemFigureSource {
public:
    virtual ~ISystemFigureSource() = default;

    // Milliseconds since the system started.
    virtual std::uint64_t TickCount() = 0;
    virtual std::uint32_t ProcessorCount() = 0; // logical processors, 1 when unknown
    virtual std::uint32_t ProcessorCoreCount() = 0;
    virtual std::uint32_t ProcessorPackageCount() = 0;
    virtual std::uint32_t OwnProcessId() = 0;

    // Per-processor times (AOut has one item per processor); false when the query failed.
    virtual bool ProcessorTimes(std::span<TProcessorTimes> AOut) = 0;
    // Machine-wide idle, kernel and user times.
    virtual bool SystemTimes(TProcessorTimes& AOut) = 0;
    // Per-processor cycle counters of interrupt and deferred-call work, and per-processor idle cycles; false
    // where the system has no cycle counters.
    virtual bool ProcessorCycles(std::span<std::uint64_t> AOut) = 0;
    virtual bool ProcessorIdleCycles(std::span<std::uint64_t> AOut) = 0;
    // The raw processor frequency distribution into ABuffer (grown as needed, never shrunk); false when
    // unavailable. Hit counts are 64-bit from Windows 8.1 on (Distribution64BitHits).
    virtual bool FrequencyDistribution(std::vector<std::uint8_t>& ABuffer) = 0;
    virtual bool Distribution64BitHits() = 0;
    // Clock figures per processor; false when the power information cannot be read.
    virtual bool ProcessorPower(std::span<TProcessorPower> AOut) = 0;
    virtual TPowerStatus PowerStatus() = 0;
    // Physical memory in use, bytes.
    virtual std::uint64_t UsedPhysicalMemory() = 0;
    // The machine-wide memory and object figures, one call to the system.
    virtual TSystemPerformance Performance() = 0;
    virtual TDateTime BootTime() = 0;
    // Product and edition of the operating system, with " SP n" when a service pack is installed.
    virtual std::wstring OSName() = 0;
};

// Finds the record of a process id among those the pass has visited or kept; nullptr when there is none.
using TProcessLookup = std::function<TProcessRecord*(std::uint32_t APid)>;

// What the watched-process step of a pass needs from the sampler.
struct TWatchContext {
    bool EnumerateThreads = false, EnumerateModules = false, EnumerateHandles = false;
    bool EvaluateSymbols = false;
    double TotalCycles = 0;    // cycles of all processors in this pass (-1 when unknown)
    double TotalTimeDelta = 0; // kernel plus user time of all processors in this pass, 100-ns units
    // The stored text of a thread id, or empty.
    std::function<std::wstring(std::uint32_t ATid)> ThreadText;
};

// What the first-sight evaluation of a new process reads.
struct TRecordFillOptions {
    bool EvaluateProcessInfo = true;
    bool EvaluateSecurityInfo = true;
    bool RetrieveProcessIcon = true;
    bool RetrieveProcessVersionInfo = true;
    bool CalculateHash = false;
};

class IProcessRecordFiller {
public:
    virtual ~IProcessRecordFiller() = default;

    virtual void SetOptions(const TRecordFillOptions& AOptions) = 0;
    // Called once at the start and once at the end of every pass that has a snapshot.
    virtual void BeginPass() {}
    virtual void EndPass() {}

    // A record for a process seen for the first time (handle opened, IsNew set, default icon).
    virtual void CreateRecord(const TSnapshotEntry& AEntry, TProcessRecord& ARecord) = 0;
    // The per-pass fields of an entry, and the first-sight evaluation when the name is new to the record.
    virtual void FillRecord(const TSnapshotEntry& AEntry, TProcessRecord& ARecord,
                            const TProcessLookup& ALookup) = 0;
    // Closes the record's handle and releases its lists.
    virtual void ReleaseRecord(TProcessRecord& ARecord) = 0;

    // Queries through the record's handle; nothing when the handle lacks the rights or the call is missing.
    virtual std::optional<std::uint64_t> ProcessCycles(const TProcessRecord& ARecord) = 0;
    virtual std::optional<std::uint32_t> PriorityClass(const TProcessRecord& ARecord) = 0;
    virtual std::optional<NativeUInt> AffinityMask(const TProcessRecord& ARecord) = 0;

    // Window count and the thread, module and handle lists of a watched process.
    virtual void FillWatched(const TSnapshotEntry& AEntry, TProcessRecord& ARecord,
                             const TWatchContext& AContext) = 0;
    // Empties those lists in place (copies of the record share them), closing the thread handles.
    virtual void ReleaseWatched(TProcessRecord& ARecord) = 0;
};

} // namespace vantora
