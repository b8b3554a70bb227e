#include "engine/SystemProcessSources.h"
#include "core/OSVersion.h"
#include "core/PriorityClass.h"
#include "engine/ProcessEvaluator.h"
#include "platform/OSName.h"
#include "platform/OSVersionInfo.h"
#include "platform/ProcessorQueries.h"
#include "platform/SystemLibrary.h"
#include "platform/SystemSnapshot.h"
#include "platform/SystemValues.h"
#include "platform/UniqueHandle.h"
#include <windows.h>

namespace vantora {

namespace {

HANDLE AsHandle(NativeUInt AHandle) {
    return reinterpret_cast<HANDLE>(AHandle);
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
        return QueryProcessorTimes(AOut, FScratch);
    }
    bool SystemTimes(TProcessorTimes& AOut) override {
        FILETIME idle, kernel, user;
        if (!::GetSystemTimes(&idle, &kernel, &user)) return false;
        auto value = [](const FILETIME& t) {
            return (std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        };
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
        if (!::GetSystemPowerStatus(&s)) return {};
        return {s.ACLineStatus, s.BatteryFlag, s.BatteryLifePercent, s.BatteryLifeTime};
    }
    std::uint64_t UsedPhysicalMemory() override {
        return static_cast<std::uint64_t>(TSystemValues::UsedPhysMemory());
    }
    TDateTime BootTime() override { return TSystemValues::BootTime(); }
    std::wstring OSName() override { return OperatingSystemName(); }

private:
    std::vector<std::uint8_t> FScratch;
};

// Visible top-level windows owned by one process.
struct TWindowCount {
    DWORD Pid;
    int Count;
};

BOOL CALLBACK CountVisibleWindow(HWND AWnd, LPARAM AParam) {
    auto* c = reinterpret_cast<TWindowCount*>(AParam);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(AWnd, &owner);
    if (owner == c->Pid && ::IsWindowVisible(AWnd)) ++c->Count;
    return TRUE;
}

class TSystemRecordFiller final : public IProcessRecordFiller {
public:
    void SetOptions(const TRecordFillOptions& o) override {
        FEvaluator.Options = {o.EvaluateProcessInfo, o.EvaluateSecurityInfo, o.RetrieveProcessIcon,
                              o.RetrieveProcessVersionInfo, o.CalculateHash};
    }
    void CreateRecord(const TSnapshotEntry& AEntry, TProcessRecord& ARecord) override {
        FEvaluator.CreateRecord(AEntry, ARecord);
    }
    void FillRecord(const TSnapshotEntry& AEntry, TProcessRecord& ARecord,
                    const TProcessLookup& ALookup) override {
        FEvaluator.FillProcessRecord(AEntry, ARecord, ALookup);
    }
    void ReleaseRecord(TProcessRecord& ARecord) override {
        if (ARecord.ThreadList) ReleaseWatched(ARecord);
        FEvaluator.ReleaseRecord(ARecord);
    }
    std::optional<std::uint64_t> ProcessCycles(const TProcessRecord& ARecord) override {
        using TQueryProcessCycleTime = BOOL(WINAPI*)(HANDLE, PULONG64);
        static const auto query =
            BindSystemFunction<TQueryProcessCycleTime>(L"kernel32.dll", "QueryProcessCycleTime");
        ULONG64 cycles = 0;
        if (!query || !query(AsHandle(ARecord.Handle), &cycles)) return std::nullopt;
        return cycles;
    }
    std::optional<std::uint32_t> PriorityClass(const TProcessRecord& ARecord) override {
        // The snapshot's base priority tells the class without a call through the handle (a call costs more
        // than the whole snapshot under Wine). Wine reports the native priority-class code there instead of
        // the base priority.
        static const bool wine = IsRunningUnderWine();
        const auto base = static_cast<std::int32_t>(ARecord.BasePriority);
        if (auto known = wine ? PriorityClassFromCode(base) : PriorityClassFromBasePriority(base))
            return known;
        const DWORD value = ::GetPriorityClass(AsHandle(ARecord.Handle));
        return value ? std::optional<std::uint32_t>(value) : std::nullopt;
    }
    std::optional<NativeUInt> AffinityMask(const TProcessRecord& ARecord) override {
        DWORD_PTR process = 0, system = 0;
        if (!::GetProcessAffinityMask(AsHandle(ARecord.Handle), &process, &system)) return std::nullopt;
        return static_cast<NativeUInt>(process);
    }
    void FillWatched(const TSnapshotEntry&, TProcessRecord& ARecord, const TWatchContext&) override {
        TWindowCount count{ARecord.PID, 0};
        ::EnumWindows(CountVisibleWindow, reinterpret_cast<LPARAM>(&count));
        ARecord.WindowCount = count.Count;
    }
    void ReleaseWatched(TProcessRecord& ARecord) override {
        if (ARecord.ThreadList) {
            for (TThreadRecord& t : *ARecord.ThreadList)
                TKernelHandle owned(AsHandle(t.Handle));
            ARecord.ThreadList->clear();
        }
        if (ARecord.ModuleList) ARecord.ModuleList->clear();
        if (ARecord.HandleList) ARecord.HandleList->clear();
    }

private:
    TProcessEvaluator FEvaluator;
};

} // namespace

TProcessMonitorSources SystemProcessMonitorSources() {
    return {std::make_unique<TSystemSnapshotSource>(), std::make_unique<TSystemFigureSource>(),
            std::make_unique<TSystemRecordFiller>()};
}

} // namespace vantora
