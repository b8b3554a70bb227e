/*
 * Binds the process monitor's three source interfaces to the live system and returns them together
 * from SystemProcessMonitorSources. The snapshot source wraps a kernel process snapshot: Take
 * refreshes it and View exposes it. The figure source answers clock, processor, memory, power and
 * OS questions by calling system functions on each request. The record filler passes record
 * creation, filling and release on to a process evaluator and adds the per-pass work for watched
 * processes. The filler expects BeginPass before a pass's records and EndPass after them, because
 * its hash batch exists only between the two.
 */
#include "engine/SystemProcessSources.h"
#include "platform/base/NativeHandle.h"
#include "core/base/OSVersion.h"
#include "core/process/PriorityClass.h"
#include "core/process/ThreadCpuUsage.h"
#include "engine/HandleListUpdater.h"
#include "engine/ProcessDetails.h"
#include "engine/ProcessEvaluator.h"
#include "platform/base/OSName.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/files/FileHash.h"
#include "platform/performance/ProcessorQueries.h"
#include "platform/base/SystemLibrary.h"
#include "platform/process/SystemSnapshot.h"
#include "platform/performance/SystemValues.h"
#include "platform/base/UniqueHandle.h"
#include <optional>
#include <windows.h>

namespace vantora {

namespace {

// A thread's cycle count, where the system counts cycles per thread (Wine does not).
std::optional<std::uint64_t> ThreadCycles(NativeUInt AThread) {
    using TQueryThreadCycleTime = BOOL(WINAPI*)(HANDLE, PULONG64);
    // Bound on first use and kept in a function-local static, so later calls skip the library
    // look-up; a null result means the system lacks the function.
    static const auto query =
        BindSystemFunction<TQueryThreadCycleTime>(L"kernel32.dll", "QueryThreadCycleTime");
    ULONG64 cycles = 0;
    // An unbound function, a zero handle and a failed query all give no value, so a missing count
    // is never reported as zero cycles.
    if (!query || AThread == 0 || !query(AsHandle(AThread), &cycles)) return std::nullopt;
    return cycles;
}

class TSystemSnapshotSource final : public IProcessSnapshotSource {
public:
    bool Take() override { return FSnapshot.Take(); }
    const TSnapshotView& View() const override { return FSnapshot.View(); }

private:
    TSystemSnapshot FSnapshot;
};

class TSystemFigureSource final : public ISystemFigureSource {
public:
    std::uint64_t TickCount() override { return ::GetTickCount64(); }
    std::uint32_t ProcessorCount() override { return LogicalProcessorCount(); }
    std::uint32_t ProcessorCoreCount() override { return vantora::ProcessorCoreCount(); }
    std::uint32_t ProcessorPackageCount() override { return vantora::ProcessorPackageCount(); }
    std::uint32_t OwnProcessId() override { return ::GetCurrentProcessId(); }
    bool ProcessorTimes(std::span<TProcessorTimes> AOut) override {
        // ProcessorTimes and ProcessorPower share FScratch as their working buffer, and it is kept
        // between calls.
        return QueryProcessorTimes(AOut, FScratch);
    }
    bool SystemTimes(TProcessorTimes& AOut) override {
        FILETIME idle, kernel, user;
        if (!::GetSystemTimes(&idle, &kernel, &user)) return false;
        auto value = [](const FILETIME& t) {
            // FILETIME splits one 64-bit count into two 32-bit halves; a high half of 1 and a low
            // half of 5 give 4294967301.
            return (std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        };
        // The output order is idle, then kernel, then user time, as GetSystemTimes delivers them.
        AOut = {value(idle), value(kernel), value(user)};
        return true;
    }
    bool ProcessorCycles(std::span<std::uint64_t> AOut) override { return QueryProcessorCycles(AOut); }
    bool ProcessorIdleCycles(std::span<std::uint64_t> AOut) override {
        return QueryProcessorIdleCycles(AOut);
    }
    bool FrequencyDistribution(std::vector<std::uint8_t>& ABuffer) override {
        return QueryFrequencyDistribution(ABuffer);
    }
    bool Distribution64BitHits() override { return GetOSVersion() >= osBlue; }
    bool ProcessorPower(std::span<TProcessorPower> AOut) override {
        return QueryProcessorPower(AOut, FScratch);
    }
    TPowerStatus PowerStatus() override {
        SYSTEM_POWER_STATUS s{};
        // On failure the caller gets a default-constructed TPowerStatus, not an error.
        if (!::GetSystemPowerStatus(&s)) return {};
        return {s.ACLineStatus, s.BatteryFlag, s.BatteryLifePercent, s.BatteryLifeTime};
    }
    std::uint64_t UsedPhysicalMemory() override {
        return static_cast<std::uint64_t>(TSystemValues::UsedPhysMemory());
    }
    TSystemPerformance Performance() override { return TSystemValues::Performance(); }
    TDateTime BootTime() override { return TSystemValues::BootTime(); }
    std::wstring OSName() override { return OperatingSystemName(); }

private:
    std::vector<std::uint8_t> FScratch;
};

class TSystemRecordFiller final : public IProcessRecordFiller {
public:
    void SetOptions(const TRecordFillOptions& o) override {
        // The five flags are copied by position, so their order here must match the field order of
        // the evaluator's options type.
        FEvaluator.Options = {o.EvaluateProcessInfo, o.EvaluateSecurityInfo, o.RetrieveProcessIcon,
                              o.RetrieveProcessVersionInfo, o.CalculateHash};
    }
    // The images of the pass's new processes are hashed with the crypto provider loaded once for the pass.
    void BeginPass() override {
        FEvaluator.BeginPass();
        // A fresh batch is created for each pass, and EndPass destroys it, so it exists only while
        // one pass's records are filled.
        FHashBatch.emplace();
    }
    void EndPass() override { FHashBatch.reset(); }
    void CreateRecord(const TSnapshotEntry& AEntry, TProcessRecord& ARecord) override {
        FEvaluator.CreateRecord(AEntry, ARecord);
    }
    void FillRecord(const TSnapshotEntry& AEntry, TProcessRecord& ARecord,
                    const TProcessLookup& ALookup) override {
        FEvaluator.FillProcessRecord(AEntry, ARecord, ALookup);
    }
    void ReleaseRecord(TProcessRecord& ARecord) override {
        // Watched data is released first only when the record has a thread list; the handle
        // tracker forgets the PID in every case before the evaluator frees the record.
        if (ARecord.ThreadList) ReleaseWatched(ARecord);
        FHandles.Forget(ARecord.PID);
        FEvaluator.ReleaseRecord(ARecord);
    }
    std::optional<std::uint64_t> ProcessCycles(const TProcessRecord& ARecord) override {
        using TQueryProcessCycleTime = BOOL(WINAPI*)(HANDLE, PULONG64);
        static const auto query =
            BindSystemFunction<TQueryProcessCycleTime>(L"kernel32.dll", "QueryProcessCycleTime");
        ULONG64 cycles = 0;
        // The record's handle is used as it is; an unbound function or a failed query gives no
        // value.
        if (!query || !query(AsHandle(ARecord.Handle), &cycles)) return std::nullopt;
        return cycles;
    }
    std::optional<std::uint32_t> PriorityClass(const TProcessRecord& ARecord) override {
        // The snapshot's base priority tells the class without a call through the handle (a call costs more
        // than the whole snapshot under Wine). Wine reports the native priority-class code there instead of
        // the base priority.
        static const bool wine = IsRunningUnderWine();
        const auto base = static_cast<std::int32_t>(ARecord.BasePriority);
        // A recognised mapping wins; only a base value the mapping does not know falls through to
        // the costlier call through the handle. The Wine check runs once and is cached.
        if (auto known = wine ? PriorityClassFromCode(base) : PriorityClassFromBasePriority(base))
            return known;
        const DWORD value = ::GetPriorityClass(AsHandle(ARecord.Handle));
        // GetPriorityClass returns zero on failure, which becomes no value.
        return value ? std::optional<std::uint32_t>(value) : std::nullopt;
    }
    std::optional<NativeUInt> AffinityMask(const TProcessRecord& ARecord) override {
        DWORD_PTR process = 0, system = 0;
        if (!::GetProcessAffinityMask(AsHandle(ARecord.Handle), &process, &system)) return std::nullopt;
        // Only the process mask is returned; the system mask is read and discarded.
        return static_cast<NativeUInt>(process);
    }
    void FillWatched(const TSnapshotEntry& AEntry, TProcessRecord& ARecord,
                     const TWatchContext& AContext) override {
        const auto pid = ARecord.PID;
        // The window count is refreshed on every call, even when no list is enumerated.
        ARecord.WindowCount = CountVisibleWindows(pid);
        bool modules = false;
        // modules stays false when module enumeration is off or the record has no module list, and
        // the clearing step at the end tests this flag.
        if (AContext.EnumerateModules && ARecord.ModuleList)
            modules = GetProcessModules(pid, *ARecord.ModuleList);
        if (AContext.EnumerateHandles && ARecord.HandleList)
            FHandles.Update(pid, AsHandle(ARecord.Handle), *ARecord.HandleList);
        // Returning here when threads are off also skips the module-list clearing at the end.
        if (!AContext.EnumerateThreads) return;
        // The thread list is brought up to date before the loop so that each thread's handle is
        // current when its cycles are read; a thread whose cycles cannot be read passes no value
        // on to the usage update.
        UpdateThreadList(AEntry, ARecord, {AContext.EvaluateSymbols, AContext.ThreadText});
        for (TThreadRecord& t : *ARecord.ThreadList)
            UpdateThreadCPUUsage(t, ThreadCycles(t.Handle), AContext.TotalCycles, AContext.TotalTimeDelta);
        // A module list that could not be refreshed in this pass is not shown as if it were current.
        if (pid != 4 && !modules && ARecord.ModuleList) ARecord.ModuleList->clear();
    }
    void ReleaseWatched(TProcessRecord& ARecord) override {
        if (ARecord.ThreadList) ReleaseThreadList(*ARecord.ThreadList);
        // Module and handle lists are cleared in place; the list objects stay attached to the
        // record.
        if (ARecord.ModuleList) ARecord.ModuleList->clear();
        if (ARecord.HandleList) ARecord.HandleList->clear();
        FHandles.Forget(ARecord.PID);
    }

private:
    TProcessEvaluator FEvaluator;
    THandleListUpdater FHandles;
    std::optional<THashBatch> FHashBatch;
};

} // namespace

TProcessMonitorSources SystemProcessMonitorSources() {
    // Each call builds three new objects that the caller owns through the returned struct, in the
    // order snapshot, figures, filler.
    return {std::make_unique<TSystemSnapshotSource>(), std::make_unique<TSystemFigureSource>(),
            std::make_unique<TSystemRecordFiller>()};
}

} // namespace vantora
