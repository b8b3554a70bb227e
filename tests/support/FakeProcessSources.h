/*
 * Supplies test doubles for the three interfaces the process sampler reads from. BuildFakeSnapshot
 * turns a list of TFakeProc into a snapshot buffer, and TFakeSnapshotSource rebuilds that buffer
 * from the list the test edits on each Take. TFakeFigureSource hands out whatever figures the test
 * put in its public fields and counts some reads. TFakeRecordFiller copies snapshot entries into
 * records and logs each create, release, affinity read and watched fill, so a test can assert how
 * often the sampler asked.
 */
#pragma once
// Fakes of the process sampler's sources: a snapshot built from a list the test edits, machine figures with a
// clock the test moves, and a record filler that copies the snapshot fields and counts what it was asked.
// Used by the native sampler tests, the engine tests under wine64 and the derivation benchmark.
#include "core/process/PriorityClass.h"
#include "core/process/ProcessSamplerSources.h"
#include "tests/core/SnapshotBuilder.h"
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantora::test {

// One process of a fake snapshot with the counters a test sets.
struct TFakeProc {
    std::uint32_t Pid = 0, ParentPid = 0;
    std::u16string Name;
    // A nonzero value is passed to the snapshot builder as is; zero leaves the builder to derive
    // it from the pid.
    std::uint64_t CreateTime = 0; // raw file time; 0: derived from the pid
    std::uint64_t Cycles = 0, UserTime = 0, KernelTime = 0;
    std::uint64_t PrivateBytes = 0, WorkingSet = 0;
    std::uint64_t ReadBytes = 0, WriteBytes = 0, OtherBytes = 0;
    std::uint32_t ProcessKey = 0;
    std::int32_t BasePriority = 8;
    std::uint32_t Threads = 1;
};

// A snapshot laid out as the kernel writes it, for this build's pointer width.
inline TByteBuffer BuildFakeSnapshot(const std::vector<TFakeProc>& AProcs) {
    // Uses the width of the running build, so a 32-bit test binary produces a 32-bit layout.
    const TPointerWidth w = sizeof(void*) == 8 ? pw64 : pw32;
    std::vector<TFakeProcess> base;
    for (const TFakeProc& p : AProcs) {
        TFakeProcess f{p.Pid, p.ParentPid, p.Name, {}, p.CreateTime};
        // Thread ids are pid * 10 + index, e.g. pid 4 with three threads gets 40, 41 and 42.
        for (std::uint32_t t = 0; t < p.Threads; ++t)
            f.Threads.push_back({p.Pid * 10 + t, 2, 0, 0});
        base.push_back(std::move(f));
    }
    TByteBuffer b = BuildSnapshot(base, w);
    // The builder derives the counters from the pid; overwrite them, entry by entry along the chain.
    const TSnapshotLayout& l = SnapshotLayout(w);
    // Offset of the current entry. The i-th TFakeProc is written into the i-th entry reached along
    // the chain from offset 0.
    std::size_t at = 0;
    for (const TFakeProc& p : AProcs) {
        // Three counters sit at fixed offsets from the entry start; the others use offsets taken
        // from the layout for this width.
        b.Put64(at + 0x18, p.Cycles);
        b.Put64(at + 0x28, p.UserTime);
        b.Put64(at + 0x30, p.KernelTime);
        b.Put32(at + l.BasePriorityOffset, static_cast<std::uint32_t>(p.BasePriority));
        b.Put(at + l.ProcessKeyOffset, p.ProcessKey, w);
        b.Put(at + l.MemoryOffset + 4 * w, p.WorkingSet, w);
        b.Put(at + l.MemoryOffset + 11 * w, p.PrivateBytes, w);
        b.Put64(at + l.IOOffset + 24, p.ReadBytes);
        b.Put64(at + l.IOOffset + 32, p.WriteBytes);
        b.Put64(at + l.IOOffset + 40, p.OtherBytes);
        // The entry's first four bytes, read little-endian, give the distance to the next entry.
        std::uint32_t next = 0;
        for (int i = 0; i < 4; ++i)
            next |= std::uint32_t(b.Bytes[at + i]) << (8 * i);
        at += next;
    }
    return b;
}

// Rebuilds its buffer from Procs on each Take, so edits to Procs show up in the next pass.
class TFakeSnapshotSource : public IProcessSnapshotSource {
public:
    std::vector<TFakeProc> Procs;
    bool Fail = false;
    // Keep the built buffer between takes (the benchmark measures the pass, not the building).
    bool Frozen = false;
    int Takes = 0;

    // Takes counts every call, failed ones included.
    bool Take() override {
        ++Takes;
        if (Fail) {
            // Clearing the view on failure leaves the sampler reading no entries rather than those
            // of the previous take.
            FView.Clear();
            return false;
        }
        // A frozen source still builds once, when its buffer is empty.
        if (!Frozen || FBuffer.Bytes.empty()) FBuffer = BuildFakeSnapshot(Procs);
        const TPointerWidth w = sizeof(void*) == 8 ? pw64 : pw32;
        return FView.Assign(FBuffer.Bytes, w, BaseFor(w));
    }
    const TSnapshotView& View() const override { return FView; }
    // Returns the process with that pid, appending a new one with default counters if none exists.
    // Appending may reallocate Procs, so a reference from an earlier call can become invalid.
    TFakeProc& Proc(std::uint32_t APid) {
        for (auto& p : Procs)
            if (p.Pid == APid) return p;
        return Procs.emplace_back(TFakeProc{APid});
    }

private:
    TByteBuffer FBuffer;
    TSnapshotView FView;
};

// Each reading returns the matching public field, so a test sets a figure and then moves Now
// between passes.
class TFakeFigureSource : public ISystemFigureSource {
public:
    std::uint64_t Now = 100000; // the clock, in ms
    std::uint32_t CPUs = 2;
    std::uint32_t OwnPid = 0;
    bool HasProcessorTimes = true, HasSystemTimes = true;
    std::vector<TProcessorTimes> Times; // per processor; resized to CPUs on first use
    TProcessorTimes Machine;
    bool HasCycles = false;
    std::vector<std::uint64_t> Cycles, IdleCycles;
    std::vector<std::vector<std::uint8_t>> Distributions; // handed out one per reading, the last repeated
    std::size_t DistributionReads = 0;
    bool Hits64 = true;
    std::vector<TProcessorPower> Power;
    TPowerStatus Status;
    std::uint64_t UsedMemory = 0;
    TSystemPerformance Perf; // handed out by every reading, which is counted
    int PerformanceReads = 0;

    std::uint64_t TickCount() override { return Now; }
    std::uint32_t ProcessorCount() override { return CPUs; }
    // Reports as many cores as processors, all in one package.
    std::uint32_t ProcessorCoreCount() override { return CPUs; }
    std::uint32_t ProcessorPackageCount() override { return 1; }
    std::uint32_t OwnProcessId() override { return OwnPid; }
    bool ProcessorTimes(std::span<TProcessorTimes> AOut) override {
        if (!HasProcessorTimes) return false;
        // Resizes Times to the caller's span on every reading; entries added by a resize are zero.
        Times.resize(AOut.size());
        std::copy(Times.begin(), Times.end(), AOut.begin());
        return true;
    }
    bool SystemTimes(TProcessorTimes& AOut) override {
        // Writes Machine even when HasSystemTimes is false, so only the result tells the caller
        // whether the figure is valid.
        AOut = Machine;
        return HasSystemTimes;
    }
    bool ProcessorCycles(std::span<std::uint64_t> AOut) override { return CopyCycles(Cycles, AOut); }
    bool ProcessorIdleCycles(std::span<std::uint64_t> AOut) override { return CopyCycles(IdleCycles, AOut); }
    bool FrequencyDistribution(std::vector<std::uint8_t>& ABuffer) override {
        if (Distributions.empty()) return false;
        // Hands out distributions in order, then repeats the last: with two entries, reads 0, 1, 2
        // return entries 0, 1 and 1.
        ABuffer = Distributions[std::min(DistributionReads++, Distributions.size() - 1)];
        return true;
    }
    bool Distribution64BitHits() override { return Hits64; }
    bool ProcessorPower(std::span<TProcessorPower> AOut) override {
        // Fails unless the test supplied exactly one entry per requested processor.
        if (Power.size() != AOut.size()) return false;
        std::copy(Power.begin(), Power.end(), AOut.begin());
        return true;
    }
    TPowerStatus PowerStatus() override { return Status; }
    std::uint64_t UsedPhysicalMemory() override { return UsedMemory; }
    TSystemPerformance Performance() override {
        ++PerformanceReads;
        return Perf;
    }
    TDateTime BootTime() override { return 45000.25; }
    std::wstring OSName() override { return L"Test OS SP 1"; }

private:
    // Cycle readings fail while HasCycles is false or when the vector's length differs from the
    // requested count.
    bool CopyCycles(const std::vector<std::uint64_t>& AFrom, std::span<std::uint64_t> AOut) {
        if (!HasCycles || AFrom.size() != AOut.size()) return false;
        std::copy(AFrom.begin(), AFrom.end(), AOut.begin());
        return true;
    }
};

// Copies the snapshot fields into the record, as the real filler does, and counts its calls.
class TFakeRecordFiller : public IProcessRecordFiller {
public:
    // Pids missing from this map read as having no cycle count.
    std::map<std::uint32_t, std::uint64_t> ProcessCycleCounts; // pid -> cycles read through the handle
    std::vector<std::uint32_t> Created, Released;
    std::map<std::uint32_t, int> AffinityReads, WatchedFills;
    TWatchContext LastWatch;
    int Evaluations = 0;
    TRecordFillOptions Options;

    void SetOptions(const TRecordFillOptions& AOptions) override { Options = AOptions; }

    void CreateRecord(const TSnapshotEntry& AEntry, TProcessRecord& r) override {
        r.Initialize();
        // The handle is a made-up value, 0x1000 plus the pid (pid 7 gets 0x1007), so a test can
        // tell which record it belongs to.
        r.Handle = 0x1000 + static_cast<NativeUInt>(AEntry.ProcessId());
        r.IsNew = true;
        Created.push_back(static_cast<std::uint32_t>(AEntry.ProcessId()));
    }
    void FillRecord(const TSnapshotEntry& e, TProcessRecord& r, const TProcessLookup& ALookup) override {
        e.ImageName(FName);
        // The name and command line are set only when the image name changes, so Evaluations
        // counts changes, not fills.
        if (r.Name != FName) {
            r.Name = FName;
            r.CommandLine = L"\"" + FName + L"\" /run";
            ++Evaluations;
        }
        r._Exists = true;
        r.PID = static_cast<std::uint32_t>(e.ProcessId());
        r.ParentPID = static_cast<std::uint32_t>(e.ParentProcessId());
        r.SessionID = e.SessionId();
        r.BasePriority = static_cast<std::uint32_t>(e.BasePriority());
        r.ThreadCount = e.ThreadCount();
        r.UserTime = static_cast<std::uint64_t>(e.UserTime());
        r.KernelTime = static_cast<std::uint64_t>(e.KernelTime());
        r.CreationTime = FileTimeToDateTime(static_cast<std::uint64_t>(e.CreateTime()));
        const TSnapshotMemory m = e.Memory();
        r.VMCounters.WorkingSetSize = static_cast<NativeUInt>(m.WorkingSetSize);
        r.VMCounters.PrivatePageCount = static_cast<NativeUInt>(m.PrivatePageCount);
        const TSnapshotIO io = e.IO();
        r.IOCounters.ReadTransferCount.QuadPart = io.ReadTransferCount;
        r.IOCounters.WriteTransferCount.QuadPart = io.WriteTransferCount;
        r.IOCounters.OtherTransferCount.QuadPart = io.OtherTransferCount;
        // A record whose parent lookup finds itself is skipped, so a process that lists itself as
        // its parent never counts as its own child.
        if (TProcessRecord* parent = ALookup(r.ParentPID); parent && parent != &r) ++parent->ChildCount;
    }
    // Records the pid and clears the handle before Finalize runs.
    void ReleaseRecord(TProcessRecord& r) override {
        Released.push_back(r.PID);
        r.Handle = 0;
        r.Finalize();
    }
    std::optional<std::uint64_t> ProcessCycles(const TProcessRecord& r) override {
        const auto it = ProcessCycleCounts.find(r.PID);
        return it == ProcessCycleCounts.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<std::uint32_t> PriorityClass(const TProcessRecord& r) override {
        return PriorityClassFromBasePriority(static_cast<std::int32_t>(r.BasePriority));
    }
    // Each read is counted per pid and always yields mask 3, the first two processors.
    std::optional<NativeUInt> AffinityMask(const TProcessRecord& r) override {
        ++AffinityReads[r.PID];
        return NativeUInt(3);
    }
    // Keeps the last context handed in and gives the record one window and one thread entry, so a
    // test can see that the watched fill ran.
    void FillWatched(const TSnapshotEntry&, TProcessRecord& r, const TWatchContext& AContext) override {
        ++WatchedFills[r.PID];
        LastWatch = AContext;
        r.WindowCount = 1;
        r.ThreadList->resize(1);
    }
    void ReleaseWatched(TProcessRecord& r) override {
        r.WindowCount = 0;
        r.ThreadList->clear();
        r.ModuleList->clear();
        r.HandleList->clear();
    }

private:
    // Scratch buffer for the image name, reused across FillRecord calls.
    std::wstring FName;
};

} // namespace vantora::test
