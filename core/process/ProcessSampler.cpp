/*
 * Runs one monitoring pass over a snapshot of all processes and derives machine, processor and
 * per-process figures from it. RunPass reads the clock and processor times. RefreshData then reads
 * system figures, takes the snapshot, marks surviving records, drops ended ones, computes machine
 * usage, and creates, fills and updates one record per entry. That order matters because
 * FTotalCycles, built by matching and removal, is the divisor of the later steps. FList owns the
 * records; FTable finds them by id and keeps the raw creation time that tells a reused id apart.
 */
#include "core/process/ProcessSampler.h"
#include "core/base/ExceptionHook.h"
#include "core/process/ProcessDescendants.h"
#include "core/performance/ProcessorDistribution.h"
#include "core/base/Rounding.h"
#include "core/process/ThreadCpuUsage.h"
#include <algorithm>

namespace vantora {

namespace {

// The process key of an entry whose cycle count the kernel did not fill.
constexpr std::uint32_t kNoCycleKey = 0xFFFFFFFF;

// A handle is usable unless it is 0 (never opened) or has all bits set, the value -1 converted to
// NativeUInt.
bool Usable(NativeUInt AHandle) {
    return AHandle != 0 && AHandle != static_cast<NativeUInt>(-1);
}

void ClearPerformance(TProcessPerformanceRecord& p) {
    // Clears all seven samples of a record with the same Clear(true) call the sampler's own
    // accumulators get.
    for (TSample* s : {&p.CPUUsage, &p.PrivateBytes, &p.IOReadUsage, &p.IOWriteUsage, &p.IOOtherUsage,
                       &p.CPUTime, &p.CycleTime})
        s->Clear(true);
}

} // namespace

TProcessSampler::TProcessSampler(IProcessSnapshotSource& ASnapshot, ISystemFigureSource& AFigures,
                                 IProcessRecordFiller& AFiller)
    : FSnapshot(ASnapshot), FFigures(AFigures), FFiller(AFiller) {
    // At least one processor is assumed, so the per-processor tables and every division by
    // FCPUCount never see zero.
    FCPUCount = std::max<std::uint32_t>(1, FFigures.ProcessorCount());
    FCPUCoreCount = FFigures.ProcessorCoreCount();
    FCPUPackageCount = FFigures.ProcessorPackageCount();
    FOwnPID = FFigures.OwnProcessId();
    // Every per-processor table and scratch buffer gets FCPUCount entries once here; the later
    // queries index them by processor without resizing.
    FCPUData.Items.resize(FCPUCount);
    FCPUIdle.Items.resize(FCPUCount);
    FCPUKernel.Items.resize(FCPUCount);
    FCPUUser.Items.resize(FCPUCount);
    FTimes.resize(FCPUCount);
    FCycles.resize(FCPUCount);
    FIdleCycles.resize(FCPUCount);
    FPower.resize(FCPUCount);
    // The first tick reading, so the first pass has a previous reading to measure from.
    FTicks.Update(static_cast<double>(FFigures.TickCount()));
    // Taken now so the first UpdateSystemFigures has a distribution to move into the previous
    // slot.
    FHaveCurDistribution = FFigures.FrequencyDistribution(FCurDistribution);
    FOSName = FFigures.OSName();
    // Id lookup through the table, handed to the filler so it can reach other records by id; slots
    // of ended records are erased by RemoveEnded.
    FLookup = [this](std::uint32_t pid) -> TProcessRecord* {
        const auto it = FTable.find(pid);
        return it == FTable.end() ? nullptr : it->second.Record;
    };
    FWatchContext.ThreadText = [this](std::uint32_t tid) { return FThreadTexts.Get(tid); };
}

TProcessSampler::~TProcessSampler() {
    // Releases every record through the filler before the records are destroyed.
    Clear();
}

void TProcessSampler::SetInterval(std::uint32_t AValue) noexcept {
    FInterval = AValue;
    // Keeps a nonzero sample period from falling below the interval: with a period of 1000,
    // setting the interval to 2000 raises the period to 2000.
    if (FSamplePeriod != 0 && AValue > FSamplePeriod) FSamplePeriod = AValue;
}

void TProcessSampler::SetSamplePeriod(std::uint32_t AValue) noexcept {
    // A nonzero period below the interval is stored as the interval, and 0 is kept as is: interval
    // 1000 and a request of 500 store 1000.
    FSamplePeriod = AValue != 0 && AValue < FInterval ? FInterval : AValue;
}

TPassOutcome TProcessSampler::RunPass(bool ABuildSamples) {
    // The clock is read first, so the due test below uses this pass's accumulated time.
    FTicks.Update(static_cast<double>(FFigures.TickCount()));
    // Read before RefreshData, which reuses these times through FTimesFresh instead of querying
    // again.
    if (Options.PerformanceMeasuring) UpdateProcessorTimes();
    // With a period of 5000 and passes about 1000 apart, the fifth pass is due, and stays due
    // until EndPass clears the accumulation.
    const bool due = FSamplePeriod != 0 && FTicks.AccumulatedDelta >= FSamplePeriod;
    RunGuarded(L"TSysProcMonThread.RefreshData", [this] { RefreshData(); });
    if (due) {
        if (ABuildSamples) RunGuarded(L"TSysProcMonThread.SampleData", [this] { BuildSampleData(); });
        // The averages restart whether or not rows were built, so each period's averages cover
        // that period only.
        ClearAccumulators();
    }
    return {!FFirstPass, due};
}

void TProcessSampler::EndPass(const TPassOutcome& AOutcome) {
    // The accumulation restarts only when the due sample was handed out; after the first pass it
    // is kept, so the next pass is due again.
    if (AOutcome.RaiseEvents && AOutcome.SampleDue) FTicks.Clear(true);
    FFirstPass = false;
}

void TProcessSampler::ClearAccumulators() {
    FCPUUsage.Clear(true);
    FMemory.Clear(true);
    for (auto& r : FList)
        ClearPerformance(r->Performance);
}

// Idle, kernel (without idle) and user time of every processor; the machine-wide times shared out evenly
// when the per-processor query fails.
void TProcessSampler::UpdateProcessorTimes() {
    FTimesFresh = FFigures.ProcessorTimes(FTimes);
    if (FTimesFresh) {
        for (std::size_t i = 0; i < FCPUCount; ++i) {
            const TProcessorTimes& t = FTimes[i];
            FCPUIdle.Update(i, static_cast<double>(t.Idle));
            // Kernel 700 with idle 500 leaves 200 of kernel work.
            FCPUKernel.Update(i, static_cast<double>(t.Kernel) - static_cast<double>(t.Idle));
            FCPUUser.Update(i, static_cast<double>(t.User));
        }
        return;
    }
    TProcessorTimes total;
    // Without machine-wide times either, the per-processor samples keep their last values.
    if (!FFigures.SystemTimes(total)) return;
    const double n = FCPUCount;
    for (std::size_t i = 0; i < FCPUCount; ++i) {
        FCPUIdle.Update(i, static_cast<double>(total.Idle) / n);
        // Subtracts the idle share just stored: total kernel 800, idle 600 and 4 processors give
        // 200 - 150 = 50 per processor.
        FCPUKernel.Update(i, static_cast<double>(total.Kernel) / n - FCPUIdle.Items[i].Value);
        FCPUUser.Update(i, static_cast<double>(total.User) / n);
    }
}

void TProcessSampler::UpdateSystemFigures() {
    auto sum = [](const auto& values) {
        double s = 0;
        for (auto v : values)
            s += static_cast<double>(v);
        return s;
    };
    // Each counter sums all processors into one figure. While FCPUCycle stays 0, HasCycleCounters
    // is false and the time-based paths are used.
    if (FFigures.ProcessorCycles(FCycles)) FCPUCycle.Update(sum(FCycles));
    if (FFigures.ProcessorIdleCycles(FIdleCycles)) FCPUIdleCycle.Update(sum(FIdleCycles));
    // The per-processor times of this pass, unless the clock step has just read them.
    if (FTimesFresh || FFigures.ProcessorTimes(FTimes)) {
        // Kernel plus user time of every processor; its delta goes to the watched-process work as
        // TotalTimeDelta.
        double total = 0;
        for (const TProcessorTimes& t : FTimes)
            total += static_cast<double>(t.Kernel) + static_cast<double>(t.User);
        FCPUTotalTime.Update(total);
    }
    // Reset so the next pass queries the times again unless UpdateProcessorTimes has just
    // refreshed them.
    FTimesFresh = false;

    // The last distribution becomes the comparison base; swapping reuses both buffers instead of
    // copying.
    std::swap(FPrevDistribution, FCurDistribution);
    FHavePrevDistribution = FHaveCurDistribution;
    FHaveCurDistribution = FFigures.FrequencyDistribution(FCurDistribution);

    // Without power figures the clock samples and per-processor clocks keep their last values.
    if (!FFigures.ProcessorPower(FPower)) return;
    // Processor 0's figures stand for the machine clock.
    FCPUCurClock.Update(FPower[0].CurrentMhz);
    FCPUMaxClock.Update(FPower[0].MaxMhz);
    double fraction = -1;
    // A fraction needs two successive distributions; the call is given FCPUData.Items, whose
    // _Fraction values are used below.
    if (FHavePrevDistribution && FHaveCurDistribution)
        fraction = DistributionFraction(FPrevDistribution, FCurDistribution, FFigures.Distribution64BitHits(),
                                        FCPUData.Items);
    // A positive fraction replaces the reported clock: a maximum of 3000 MHz at 0.6 gives 1800.
    if (fraction > 0) FCPUCurClock.Update(FPower[0].MaxMhz * fraction);
    for (std::size_t i = 0; i < FCPUCount; ++i) {
        TCPURecord& c = FCPUData.Items[i];
        // Maximum 3000 with a _Fraction of 0.55 gives 1650 MHz, rounded half to even; without a
        // fraction the reported current MHz is kept.
        c.CurrentClock = fraction > 0
                             ? static_cast<std::uint32_t>(RoundHalfEven(FPower[i].MaxMhz * c._Fraction))
                             : FPower[i].CurrentMhz;
        c.MaxClock = FPower[i].MaxMhz;
    }
}

double TProcessSampler::EntryCycles(const TSnapshotEntry& AEntry) const {
    // The idle pseudo-process has no cycle count of its own: it gets the processors' idle cycles.
    if (AEntry.ProcessId() == 0) return static_cast<double>(RoundHalfEven(FCPUIdleCycle.Value));
    return static_cast<double>(AEntry.CycleTime());
}

// Marks every record whose process (same id, same creation time) is still there, and totals the cycles all
// processors spent in this pass. The marking does not depend on PerformanceMeasuring: without it, every
// record would be dropped and evaluated anew in every pass.
void TProcessSampler::MatchRecords(const TSnapshotView& AView) {
    double total = 0;
    for (std::size_t i = 0; i < AView.Count(); ++i) {
        const TSnapshotEntry e = AView.Entry(i);
        const double cycles = EntryCycles(e);
        const auto it = FTable.find(static_cast<std::uint32_t>(e.ProcessId()));
        // A known id with another creation time is a new process reusing the id: its cycles count
        // whole, and the old record stays unmarked, so RemoveEnded drops it.
        if (it == FTable.end() || it->second.CreateTime != e.CreateTime()) {
            total += cycles;
            continue;
        }
        // Only cycles since the record's last reading count: 5,000 now against 3,800 stored adds
        // 1,200.
        total += cycles - static_cast<double>(it->second.Record->Performance.CycleTime.RoundValue());
        it->second.Record->_Exists = true;
    }
    total += static_cast<double>(FCPUCycle.RoundDelta());
    FTotalCycles = total;
}

void TProcessSampler::RemoveEnded() {
    // Final cycle counts are read only where usage is computed from cycles.
    const bool cycles = Options.PerformanceMeasuring && HasCycleCounters();
    auto ended = [&](const std::unique_ptr<TProcessRecord>& r) {
        if (r->_Exists) return false;
        // The cycles the process spent since the last pass still count for this one.
        if (cycles && Usable(r->Handle))
            if (auto final = FFiller.ProcessCycles(*r))
                FTotalCycles +=
                    static_cast<double>(*final) - static_cast<double>(r->Performance.CycleTime.RoundValue());
        const auto it = FTable.find(r->PID);
        // The slot is erased only if it still belongs to this record, so no other record loses its
        // slot.
        if (it != FTable.end() && it->second.Record == r.get()) FTable.erase(it);
        // Cleared before the record is destroyed, so OwnRecord does not point at a destroyed
        // record.
        if (FOwnRecord == r.get()) FOwnRecord = nullptr;
        // The filler releases what it holds for the record before erase_if destroys it.
        FFiller.ReleaseRecord(*r);
        return true;
    };
    std::erase_if(FList, ended);
}

void TProcessSampler::UpdateMachineUsage() {
    // Zero becomes -1 so no division by zero follows; a positive cycle delta then gives a negative
    // percent, which UpdateRecord rejects.
    if (FTotalCycles == 0) FTotalCycles = -1;
    if (!HasCycleCounters()) {
        // Without a tick delta the usage keeps its last values.
        if (FTicks.Delta <= 0) return;
        double sum = 0;
        for (std::size_t i = 0; i < FCPUCount; ++i) {
            TCPURecord& c = FCPUData.Items[i];
            // Idle in 100-ns units over elapsed milliseconds: 7,000,000 idle over 1000 ms gives
            // 100 - 7000 / 100 = 30 percent.
            c.Usage = 100 - FCPUIdle.Items[i].Delta / FTicks.Delta / 100;
            sum += c.Usage;
        }
        FCPUUsage.Update(sum / FCPUCount);
        return;
    }
    // Idle cycles of 3e9 out of 1.2e10 give 75 percent.
    FCPUUsage.Update((1 - FCPUIdleCycle.Delta / FTotalCycles) * 100);
    for (std::size_t i = 0; i < FCPUCount; ++i) {
        const double kernel = FCPUKernel.Items[i].Delta, user = FCPUUser.Items[i].Delta;
        // Busy share of the processor's own rounded deltas: kernel 200, user 300, idle 500 give 50
        // percent; 0 when all three are 0.
        const double e = static_cast<double>(RoundHalfEven(kernel) + RoundHalfEven(user) +
                                             RoundHalfEven(FCPUIdle.Items[i].Delta));
        FCPUData.Items[i].Usage = e != 0 ? (kernel + user) / e * 100 : 0;
    }
}

void TProcessSampler::RefreshData() {
    // Maxima and totals restart each pass and are built up in UpdateRecord.
    FMaxCPUPID = FMaxMemPID = FMaxIOPID = 0;
    FMaxCPU = FMaxMem = FMaxIO = 0;
    FTotalPPB = FTotalWS = 0;
    FPS = FFigures.PowerStatus();
    // System figures come before the snapshot so matching and removal see this pass's processor
    // cycles and HasCycleCounters.
    if (Options.PerformanceMeasuring) {
        FPerformance = FFigures.Performance();
        UpdateSystemFigures();
    }
    // A failed snapshot keeps every record as it was; the maxima and totals just reset stay zero.
    if (!FSnapshot.Take()) return;
    const TSnapshotView& view = FSnapshot.View();
    // Counts only passes with a snapshot, which the affinity turn is based on.
    ++FPassNumber;
    FFiller.BeginPass();

    // Every record starts unmarked and with zero child figures.
    for (auto& r : FList) {
        r->_Exists = false;
        r->ChildCount = 0;
        r->ChildInstancesPrivateBytes = 0;
    }
    MatchRecords(view);
    // Removal comes after matching and before machine usage: it adds the ended processes' last
    // cycles to FTotalCycles.
    RemoveEnded();
    if (Options.PerformanceMeasuring) {
        UpdateMachineUsage();
        // The pass's performance reading has the physical memory already: no second call for it.
        FMemory.Update(FPerformance.Valid ? static_cast<double>(FPerformance.PhysicalUsed())
                                          : static_cast<double>(FFigures.UsedPhysicalMemory()));
    }

    // Every kAffinityTurnPasses-th pass one kept record has its affinity read again, in list order.
    FAffinityTurn = FList.empty() || FPassNumber % kAffinityTurnPasses != 0
                        ? nullptr
                        : FList[FPassNumber / kAffinityTurnPasses % FList.size()].get();
    // Walks the snapshot in its order; a record is created when its id has no slot, including a
    // reused id whose old slot RemoveEnded erased.
    for (std::size_t i = 0; i < view.Count(); ++i) {
        const TSnapshotEntry e = view.Entry(i);
        const auto pid = static_cast<std::uint32_t>(e.ProcessId());
        TProcessRecord* r = FLookup(pid);
        if (!r) {
            auto created = std::make_unique<TProcessRecord>();
            FFiller.CreateRecord(e, *created);
            r = created.get();
            FList.push_back(std::move(created));
            // The slot keeps the raw creation time MatchRecords compares in later passes; FList
            // owns the record, the table only points at it.
            FTable[pid] = {r, e.CreateTime()};
        } else {
            r->IsNew = false;
        }
        // UpdateRecord reads the record's counters, so it runs after FillRecord.
        FFiller.FillRecord(e, *r, FLookup);
        UpdateRecord(e, *r);
        // The own record is found anew in each pass.
        if (pid == FOwnPID) FOwnRecord = r;
    }
    FFiller.EndPass();
}

// The performance figures and the watched-process lists of one record.
void TProcessSampler::UpdateRecord(const TSnapshotEntry& AEntry, TProcessRecord& r) {
    // Watch work needs both the option and the id on the watch list.
    const bool watched = Options.EvaluateProcessInfo && IsWatched(r.PID);
    if (Options.PerformanceMeasuring) {
        TProcessPerformanceRecord& p = r.Performance;
        const auto privateBytes = static_cast<double>(r.VMCounters.PrivatePageCount);
        // The totals cover every entry of the snapshot, the idle pseudo-process included.
        FTotalPPB += r.VMCounters.PrivatePageCount;
        FTotalWS += r.VMCounters.WorkingSetSize;
        p.PrivateBytes.Update(privateBytes);
        p.IOReadUsage.Update(static_cast<double>(r.IOCounters.ReadTransferCount.QuadPart));
        p.IOWriteUsage.Update(static_cast<double>(r.IOCounters.WriteTransferCount.QuadPart));
        p.IOOtherUsage.Update(static_cast<double>(r.IOCounters.OtherTransferCount.QuadPart));

        // Priority and affinity are read only through a usable handle; otherwise they keep their
        // last values.
        if (Usable(r.Handle)) {
            if (auto priority = FFiller.PriorityClass(r)) r.Priority = *priority;
            // With 8 records, pass 4 reads index 1 (4 / 4 % 8) and pass 8 reads index 2.
            if (r.IsNew || watched || &r == FAffinityTurn)
                if (auto mask = FFiller.AffinityMask(r)) r.Affinity = *mask;
        }
        // An entry with the no-cycle key keeps its last cycle reading instead of taking an
        // unfilled count.
        if (static_cast<std::uint32_t>(AEntry.ProcessKey()) != kNoCycleKey)
            p.CycleTime.Update(EntryCycles(AEntry));
        p.CPUTime.Update(static_cast<double>(r.KernelTime) + static_cast<double>(r.UserTime));

        // Cycles where the machine counts them and the process's own count can be read, else CPU time over
        // the elapsed time shared by all processors.
        std::optional<std::uint64_t> cycles;
        if (HasCycleCounters() && Usable(r.Handle)) cycles = FFiller.ProcessCycles(r);
        double percent = 0;
        if (cycles) {
            r.Cycles = *cycles;
            // 1.2e9 cycles of a 1.2e10 total is 10 percent.
            percent = p.CycleTime.Delta / FTotalCycles * 100;
        } else if (FTicks.Delta > 0) {
            // 20,000,000 units over 1000 ms on 4 processors give 20,000 / 100 / 4 = 50 percent.
            percent = p.CPUTime.Delta / FTicks.Delta / 100 / FCPUCount;
        }
        // Also catches NaN: an out-of-range or undefined percent keeps the last value.
        if (!(percent >= 0 && percent <= 100)) percent = p.CPUUsage.Value;
        p.CPUUsage.Update(percent);

        if (r.PID != 0) {
            const double io = p.IOReadUsage.Delta + p.IOWriteUsage.Delta + p.IOOtherUsage.Delta;
            // Strictly greater: on a tie the first in snapshot order keeps the maximum, and a pass
            // where all are 0 leaves id 0.
            if (p.CPUUsage.Value > FMaxCPU) {
                FMaxCPU = p.CPUUsage.Value;
                FMaxCPUPID = r.PID;
            }
            if (privateBytes > FMaxMem) {
                FMaxMem = privateBytes;
                FMaxMemPID = r.PID;
            }
            if (io > FMaxIO) {
                FMaxIO = io;
                FMaxIOPID = r.PID;
            }
        }
    }
    if (watched) {
        // Refreshed for each watched record, so the filler works with this pass's options and
        // machine totals.
        FWatchContext.EnumerateThreads = Options.EnumerateThreads;
        FWatchContext.EnumerateModules = Options.EnumerateModules;
        FWatchContext.EnumerateHandles = Options.EnumerateHandles;
        FWatchContext.EvaluateSymbols = Options.EvaluateSymbols;
        FWatchContext.TotalCycles = FTotalCycles;
        FWatchContext.TotalTimeDelta = FCPUTotalTime.Delta;
        FFiller.FillWatched(AEntry, r, FWatchContext);
    }
}

void TProcessSampler::BuildSampleData() {
    // Averaging takes each sample's mean over the period, otherwise its last value; memory is
    // rounded either way.
    const bool average = FSampleMethod == smAverage;
    auto cpu = [&](const TSample& s) { return average ? s.AverageValue() : s.Value; };
    auto mem = [&](const TSample& s) { return average ? RoundHalfEven(s.AverageValue()) : s.RoundValue(); };
    std::size_t n = 0;
    // Rows are assigned in place, so a period with the same processes allocates nothing.
    auto row = [&]() -> TSampleRecord& {
        if (n == FSampleData.size()) FSampleData.emplace_back();
        return FSampleData[n++];
    };
    // Row 0 stands for the whole machine under id 0; the idle pseudo-process is skipped below, so
    // id 0 appears once.
    TSampleRecord& system = row();
    system.ID = 0;
    system.SessionID = 0;
    system.Name = L"System";
    system.CPUUsage = cpu(FCPUUsage);
    system.MemUsage = mem(FMemory);
    system.CreateTime = FFigures.BootTime();
    system.CommandLine = FOSName;
    for (const auto& r : FList) {
        if (r->PID == 0) continue;
        TSampleRecord& s = row();
        s.ID = r->PID;
        s.SessionID = r->SessionID;
        s.Name = r->Name;
        s.CPUUsage = cpu(r->Performance.CPUUsage);
        s.MemUsage = mem(r->Performance.PrivateBytes);
        s.CreateTime = r->CreationTime;
        s.CommandLine = r->CommandLine;
    }
    // Drops rows left over from a period with more processes.
    FSampleData.resize(n);
}

const TProcessRecord* TProcessSampler::FindRecord(std::uint32_t APID) const {
    // A linear scan of FList, returning the first record with the id.
    for (const auto& r : FList)
        if (r->PID == APID) return r.get();
    return nullptr;
}

void TProcessSampler::Clear() {
    for (auto& r : FList)
        FFiller.ReleaseRecord(*r);
    FList.clear();
    FTable.clear();
    FOwnRecord = nullptr;
    FWatched.clear();
    FThreadTexts.Clear();
}

std::vector<std::uint32_t> TProcessSampler::Descendants(std::uint32_t APID) const {
    std::vector<TProcessLink> links;
    links.reserve(FList.size());
    // The links are built anew from the current records on each call.
    for (const auto& r : FList)
        links.push_back({r->PID, r->ParentPID, r->CreationTime});
    return CollectDescendants(links, APID);
}

void TProcessSampler::SetWatched(std::uint32_t APID, bool AValue) {
    // Adding a watched id or removing an unwatched one leaves the list unchanged, but the record's
    // watched lists are still released.
    const auto it = std::find(FWatched.begin(), FWatched.end(), APID);
    if (AValue && it == FWatched.end()) FWatched.push_back(APID);
    if (!AValue && it != FWatched.end()) FWatched.erase(it);
    for (auto& r : FList)
        if (r->PID == APID) FFiller.ReleaseWatched(*r);
}

void TProcessSampler::NoteAffinity(std::uint32_t APID, NativeUInt AMask) {
    // Every record with the id gets the mask; the next read of its affinity replaces it.
    for (auto& r : FList)
        if (r->PID == APID) r->Affinity = AMask;
}

bool TProcessSampler::IsWatched(std::uint32_t APID) const {
    // A linear search, run for each record in each pass while process info is evaluated.
    return std::find(FWatched.begin(), FWatched.end(), APID) != FWatched.end();
}

} // namespace vantora
