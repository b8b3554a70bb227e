// The process monitor's pass driven by a fake snapshot, fake machine figures and a fake clock: events and
// sample cadence, the record table, CPU figures from cycles and from times, maxima and sample rows.
#include "core/base/ExceptionHook.h"
#include "core/process/ProcessSampler.h"
#include "tests/support/FakeProcessSources.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace vantora;
using namespace vantora::test;

namespace {

class ProcessSampler : public testing::Test {
protected:
    TFakeSnapshotSource Snap;
    TFakeFigureSource Fig;
    TFakeRecordFiller Filler;
    std::unique_ptr<TProcessSampler> S;

    TProcessSampler& Make() {
        S = std::make_unique<TProcessSampler>(Snap, Fig, Filler);
        return *S;
    }
    // One step of the monitor thread after the clock moved by AMs.
    TPassOutcome Step(std::uint64_t AMs = 1000, bool ABuildSamples = true) {
        Fig.Now += AMs;
        const TPassOutcome o = S->RunPass(ABuildSamples);
        S->EndPass(o);
        return o;
    }
    const TProcessRecord& R(std::uint32_t APid) {
        const TProcessRecord* r = S->FindRecord(APid);
        EXPECT_NE(r, nullptr) << APid;
        static const TProcessRecord none;
        return r ? *r : none;
    }
    // Adds ACpuPercent of CPU time over a 1000 ms step on the fake's 2 processors.
    void Burn(std::uint32_t APid, double ACpuPercent) {
        Snap.Proc(APid).UserTime += static_cast<std::uint64_t>(ACpuPercent * 1000 * 100 * Fig.CPUs);
    }
};

std::vector<std::uint32_t> Pids(const TProcessSampler& s) {
    std::vector<std::uint32_t> pids;
    for (std::size_t i = 0; i < s.RecordCount(); ++i)
        pids.push_back(s.Record(i).PID);
    return pids;
}

} // namespace

TEST_F(ProcessSampler, FirstPassOnlyLaysBaselines) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}};
    Make();
    EXPECT_FALSE(Step().RaiseEvents);
    EXPECT_TRUE(Step().RaiseEvents);

    Make();
    S->SkipFirstPass();
    EXPECT_TRUE(Step().RaiseEvents);
}

// SamplePeriod 5000 with Interval 1000: the clock accumulated since creation makes the first raised pass a
// sample already; after that every fifth pass ends a period, and its rows average exactly those passes.
TEST_F(ProcessSampler, SampleCadenceAndAverages) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}};
    Make().SetSamplePeriod(5000);
    std::vector<int> samples;
    std::vector<double> average, current;
    for (int pass = 1; pass <= 12; ++pass) {
        Burn(10, pass); // 1 % in pass 1, 2 % in pass 2, ...
        const TPassOutcome o = Step();
        if (o.RaiseEvents && o.SampleDue) {
            samples.push_back(pass);
            average.push_back(S->SampleData()[1].CPUUsage);
        }
    }
    EXPECT_EQ(samples, (std::vector<int>{2, 7, 12}));
    // The period of pass 7 holds passes 3..7; the one of pass 2 only pass 2, as pass 1 built and cleared.
    ASSERT_EQ(average.size(), 3u);
    EXPECT_NEAR(average[0], 2, 1e-9);
    EXPECT_NEAR(average[1], 5, 1e-9);
    EXPECT_NEAR(average[2], 10, 1e-9);

    S->SetSampleMethod(smCurrent);
    for (int pass = 13; pass <= 17; ++pass) {
        Burn(10, pass);
        Step();
    }
    EXPECT_NEAR(S->SampleData()[1].CPUUsage, 17, 1e-9);
}

TEST_F(ProcessSampler, SamplePeriodIsNeverShorterThanTheInterval) {
    TProcessSampler& s = Make();
    s.SetSamplePeriod(500);
    EXPECT_EQ(s.SamplePeriod(), 1000u);
    s.SetInterval(2000);
    EXPECT_EQ(s.SamplePeriod(), 2000u);
    s.SetInterval(1500);
    EXPECT_EQ(s.SamplePeriod(), 2000u);
    s.SetSamplePeriod(0);
    s.SetInterval(3000);
    EXPECT_EQ(s.SamplePeriod(), 0u);
}

TEST_F(ProcessSampler, SampleRowsCarryTheSystemRowThenEveryProcessButIdle) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}, {20, 10, u"b.exe"}};
    Snap.Proc(20).PrivateBytes = 1000;
    Fig.UsedMemory = 5000;
    TProcessSampler& s = Make();
    s.SetSamplePeriod(1000);
    Step();
    Snap.Proc(20).PrivateBytes = 2001;
    Fig.UsedMemory = 6001;
    Step(); // the period of this pass holds only this pass: the first one built and cleared its own
    for (TSampleMethod method : {smAverage, smCurrent}) {
        s.SetSampleMethod(method);
        Snap.Proc(20).PrivateBytes = 3000;
        Fig.UsedMemory = 7000;
        Step();
        Snap.Proc(20).PrivateBytes = 4001;
        Fig.UsedMemory = 8001;
        ASSERT_TRUE(Step().SampleDue);
        const TSampleData& d = s.SampleData();
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0].ID, 0u);
        EXPECT_EQ(d[0].Name, L"System");
        EXPECT_EQ(d[0].CreateTime, 45000.25);
        EXPECT_EQ(d[0].CommandLine, L"Test OS SP 1");
        EXPECT_EQ(d[1].ID, 10u);
        EXPECT_EQ(d[2].ID, 20u);
        EXPECT_EQ(d[2].Name, L"b.exe");
        EXPECT_EQ(d[2].CommandLine, L"\"b.exe\" /run");
        EXPECT_EQ(d[2].CreateTime, R(20).CreationTime);
        // Each period is one pass here: the average of one reading is the reading.
        EXPECT_EQ(d[2].MemUsage, 4001);
        EXPECT_EQ(d[0].MemUsage, 8001);
    }
    // A longer period: the average of 3000 and 4001 rounds half to even.
    s.SetSampleMethod(smAverage);
    s.SetSamplePeriod(2000);
    Snap.Proc(20).PrivateBytes = 3000;
    Step();
    Snap.Proc(20).PrivateBytes = 4001;
    ASSERT_TRUE(Step().SampleDue);
    EXPECT_EQ(s.SampleData()[2].MemUsage, 3500);
}

// With and without performance measuring, records follow the processes: kept, ended, started, and an id
// reused by a new process gives a removed record and a new one in the same pass.
class ProcessSamplerRecords : public ProcessSampler, public testing::WithParamInterface<bool> {};

TEST_P(ProcessSamplerRecords, FollowTheProcesses) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}, {20, 10, u"b.exe"}, {30, 10, u"c.exe"}};
    Make().Options.PerformanceMeasuring = GetParam();
    Step();
    const TProcessRecord* kept = S->FindRecord(10);
    EXPECT_TRUE(kept->IsNew);

    std::erase_if(Snap.Procs, [](const TFakeProc& p) { return p.Pid == 20; });
    Snap.Proc(30).CreateTime = 999999; // id 30 now belongs to another process
    Snap.Proc(30).Name = u"c.exe";
    Snap.Procs.push_back({40, 10, u"d.exe"});
    Filler.Created.clear();
    Step();
    EXPECT_EQ(Pids(*S), (std::vector<std::uint32_t>{0, 10, 30, 40}));
    EXPECT_EQ(Filler.Released, (std::vector<std::uint32_t>{20, 30}));
    EXPECT_EQ(Filler.Created, (std::vector<std::uint32_t>{30, 40}));
    EXPECT_EQ(S->FindRecord(10), kept);
    EXPECT_FALSE(R(10).IsNew);
    EXPECT_TRUE(R(30).IsNew);
    EXPECT_TRUE(R(40).IsNew);
    EXPECT_EQ(R(10).ChildCount, 2); // recounted in every pass

    Filler.Created.clear();
    Step();
    EXPECT_TRUE(Filler.Created.empty());
    EXPECT_FALSE(R(40).IsNew);
}

INSTANTIATE_TEST_SUITE_P(, ProcessSamplerRecords, testing::Bool(),
                         [](const auto& info) { return info.param ? "Measuring" : "NotMeasuring"; });

TEST_F(ProcessSampler, FailedSnapshotKeepsRecordsAndFigures) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}, {20, 0, u"b.exe"}};
    Make();
    Step();
    Burn(20, 30);
    Step();
    ASSERT_EQ(S->MaxCPUUsageProcessID(), 20u);
    Snap.Fail = true;
    const TPassOutcome o = Step();
    EXPECT_TRUE(o.RaiseEvents);
    EXPECT_EQ(S->RecordCount(), 3u);
    EXPECT_NEAR(R(20).Performance.CPUUsage.Value, 30, 1e-9);
    EXPECT_EQ(S->MaxCPUUsageProcessID(), 0u); // reset at the start of every pass
}

TEST_F(ProcessSampler, MaximaPreferTheFirstOfEqualsAndNeverTheIdleProcess) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}, {20, 0, u"b.exe"}, {30, 0, u"c.exe"}};
    Make();
    Step();
    Burn(0, 90);
    Snap.Proc(0).PrivateBytes = 1u << 30;
    for (std::uint32_t pid : {20, 30}) {
        Burn(pid, 25);
        Snap.Proc(pid).PrivateBytes = 4096;
    }
    Step();
    EXPECT_EQ(S->MaxCPUUsageProcessID(), 20u);
    EXPECT_EQ(S->MaxMemUsageProcessID(), 20u);
    EXPECT_EQ(S->MaxIOUsageProcessID(), 0u); // nobody did any I/O in this pass

    Snap.Proc(30).OtherBytes += 10;
    Snap.Proc(10).ReadBytes += 4;
    Snap.Proc(10).WriteBytes += 5;
    Step();
    EXPECT_EQ(S->MaxIOUsageProcessID(), 30u);
    EXPECT_EQ(S->MaxCPUUsageProcessID(), 0u);
    EXPECT_EQ(S->TotalProcessPrivateBytes(), (1u << 30) + 2 * 4096u);
}

TEST_F(ProcessSampler, ProcessCpuFromTimes) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}};
    Make();
    Step();
    Burn(10, 12.5);
    Step();
    EXPECT_NEAR(R(10).Performance.CPUUsage.Value, 12.5, 1e-9);
    // A reading that cannot be a share (time running backwards) keeps the previous figure.
    Snap.Proc(10).UserTime = 0;
    Step();
    EXPECT_NEAR(R(10).Performance.CPUUsage.Value, 12.5, 1e-9);
    Step(0); // no time passed: no figure
    EXPECT_EQ(R(10).Performance.CPUUsage.Value, 0);
}

// Where the machine counts cycles, a process's share is its cycle delta over the cycles of all processors:
// every process's delta (the idle process counts the idle cycles), the interrupt cycles, and the last cycles
// of processes that ended.
TEST_F(ProcessSampler, ProcessAndMachineCpuFromCycles) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}, {20, 0, u"b.exe"}, {30, 0, u"c.exe"}, {40, 0, u"d.exe"}};
    Fig.HasCycles = true;
    Fig.Cycles = {10, 10};
    Fig.IdleCycles = {500, 500};
    for (std::uint32_t pid : {10, 20, 30})
        Filler.ProcessCycleCounts[pid] = 0;
    Make();
    Step();

    Fig.Cycles = {60, 60};       // +100 of interrupt work
    Fig.IdleCycles = {800, 800}; // +600 idle
    Snap.Proc(10).Cycles = 220;
    Snap.Proc(20).Cycles = 110;
    std::erase_if(Snap.Procs, [](const TFakeProc& p) { return p.Pid == 30; });
    Filler.ProcessCycleCounts[30] = 70; // its last cycles, read as it is removed
    Burn(40, 50);                       // no readable cycle count: its share comes from times
    Step();
    EXPECT_NEAR(S->TotalCycles(), 1100, 1e-9);
    EXPECT_NEAR(R(10).Performance.CPUUsage.Value, 20, 1e-9);
    EXPECT_NEAR(R(20).Performance.CPUUsage.Value, 10, 1e-9);
    EXPECT_NEAR(R(40).Performance.CPUUsage.Value, 50, 1e-9);
    EXPECT_NEAR(S->CPUUsage().Value, (1 - 600.0 / 1100) * 100, 1e-9);

    // An entry whose cycle count the kernel did not fill keeps the last one.
    Snap.Proc(10).ProcessKey = 0xFFFFFFFF;
    Snap.Proc(10).Cycles = 999999;
    Step();
    EXPECT_EQ(R(10).Performance.CycleTime.Value, 220);
}

TEST_F(ProcessSampler, PerProcessorUsage) {
    struct TCase {
        const char* Name;
        bool Cycles, PerProcessorTimes;
        double Usage0, Usage1, Machine;
    };
    // Over 1 s, processor 0 idles 0.25 s and processor 1 all the time; kernel time (idle included) grows by
    // 0.5 s and 1 s, user time by 0.5 s and 0.
    const TCase cases[] = {
        {"times", false, true, 75, 0, 37.5},
        // The machine figure is the idle cycles' share of all cycles: 1000 of 2000.
        {"cycles", true, true, 75, 0, 50},
        // The machine-wide times shared out: half of the 1.25 s idle per processor.
        {"machine times", false, false, 37.5, 37.5, 37.5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Fig = {};
        Fig.HasProcessorTimes = c.PerProcessorTimes;
        Fig.HasCycles = c.Cycles;
        Fig.Cycles = {1, 1};
        Fig.IdleCycles = {0, 0};
        Snap.Procs = {{0}};
        Make();
        Step();
        Fig.Times = {{2500000, 5000000, 5000000}, {10000000, 10000000, 0}};
        Fig.Machine = {12500000, 15000000, 5000000};
        Fig.IdleCycles = {500, 500};
        Snap.Proc(0).Cycles = 0;
        Fig.Cycles = {1001, 1}; // with the idle process's 1000 idle cycles, 2000 in all
        Step();
        EXPECT_NEAR(S->CPUData().Items[0].Usage, c.Usage0, 1e-9);
        EXPECT_NEAR(S->CPUData().Items[1].Usage, c.Usage1, 1e-9);
        EXPECT_NEAR(S->CPUUsage().Value, c.Machine, 1e-9);
    }
}

TEST_F(ProcessSampler, ClockFiguresFollowTheFrequencyDistribution) {
    // Two processors with two states each (100 % and 50 %), 64-bit hit counts.
    auto distribution = [](std::uint64_t full0, std::uint64_t half0, std::uint64_t full1,
                           std::uint64_t half1) {
        TByteBuffer b;
        b.Put32(0, 2);
        b.Put32(4, 12);
        b.Put32(8, 12 + 40);
        const std::uint64_t hits[2][2] = {{full0, half0}, {full1, half1}};
        for (int cpu = 0; cpu < 2; ++cpu) {
            const std::size_t at = 12 + cpu * 40;
            b.Put32(at, cpu);
            b.Put32(at + 4, 2);
            b.Put64(at + 8, hits[cpu][0]);
            b.Put(at + 16, 100, 1);
            b.Put64(at + 24, hits[cpu][1]);
            b.Put(at + 32, 50, 1);
        }
        return b.Bytes;
    };
    Fig.Power = {{0, 3000, 2900, 3000}, {1, 3000, 2800, 3000}};
    Fig.Distributions = {distribution(0, 0, 0, 0), distribution(0, 0, 0, 0), distribution(10, 0, 0, 10)};
    Snap.Procs = {{0}};
    Make();
    Step(); // no hits between the two first readings: the reported clocks stand
    EXPECT_EQ(S->CPUData().Items[1].CurrentClock, 2800u);
    EXPECT_EQ(S->CPUCurrentClock().RoundValue(), 2900);
    Step();
    EXPECT_EQ(S->CPUData().Items[0].CurrentClock, 3000u);
    EXPECT_EQ(S->CPUData().Items[1].CurrentClock, 1500u);
    EXPECT_EQ(S->CPUData().Items[1].MaxClock, 3000u);
    EXPECT_EQ(S->CPUCurrentClock().RoundValue(), 2250); // the machine ran at 75 % of 3000 MHz
    EXPECT_EQ(S->CPUMaxClock().RoundValue(), 3000);
}

TEST_F(ProcessSampler, WatchedProcessesAndAffinityReads) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}, {20, 0, u"b.exe"}};
    Make();
    S->Options.EnumerateThreads = true;
    S->SetWatched(20, true);
    S->SetWatched(20, true); // duplicates are ignored
    for (int i = 0; i < 7; ++i)
        Step();
    EXPECT_EQ(Filler.WatchedFills[20], 7);
    EXPECT_EQ(Filler.WatchedFills.count(10), 0u);
    EXPECT_TRUE(Filler.LastWatch.EnumerateThreads);
    EXPECT_EQ(R(10).Affinity, 3u);
    // When new, then one record every fourth pass in list order: pass 4 serves the second record.
    EXPECT_EQ(Filler.AffinityReads[0], 1);
    EXPECT_EQ(Filler.AffinityReads[10], 2);
    EXPECT_EQ(Filler.AffinityReads[20], 7); // watched: every pass
    S->NoteAffinity(10, 1);
    EXPECT_EQ(R(10).Affinity, 1u);
    EXPECT_EQ(R(20).ThreadList->size(), 1u);

    const TProcessRecord copy = R(20);
    S->SetWatched(20, false);
    EXPECT_FALSE(S->IsWatched(20));
    EXPECT_TRUE(copy.ThreadList->empty()); // the copy shares the engine's emptied list
}

TEST_F(ProcessSampler, PriorityComesFromTheBasePriority) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}};
    Snap.Proc(10).BasePriority = 13;
    Make();
    Step();
    EXPECT_EQ(R(10).Priority, kPriorityHigh);
}

TEST_F(ProcessSampler, ExceptionsInThePassAndInTheRowsAreReportedAndTheStepGoesOn) {
    struct TThrowingFigures : TFakeFigureSource {
        bool Throw = false;
        TDateTime BootTime() override {
            if (Throw) throw std::runtime_error("no boot time");
            return 1;
        }
        std::uint64_t UsedPhysicalMemory() override {
            if (Throw) throw std::runtime_error("no memory");
            return 1;
        }
    } figures;
    std::vector<std::wstring> reports;
    SetExceptionHook([&](const std::wstring& t) { reports.push_back(t); });
    Snap.Procs = {{0}, {10, 0, u"a.exe"}};
    TProcessSampler s(Snap, figures, Filler);
    s.SetSamplePeriod(1000);
    figures.Now += 1000;
    s.EndPass(s.RunPass(true));
    figures.Throw = true;
    figures.Now += 1000;
    const TPassOutcome o = s.RunPass(true);
    s.EndPass(o);
    SetExceptionHook({});
    EXPECT_TRUE(o.RaiseEvents);
    EXPECT_EQ(reports, (std::vector<std::wstring>{L"TSysProcMonThread.RefreshData: no memory",
                                                  L"TSysProcMonThread.SampleData: no boot time"}));
}

TEST_F(ProcessSampler, ClearReleasesEveryRecord) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}};
    Fig.OwnPid = 10;
    Make();
    Step();
    ASSERT_NE(S->OwnRecord(), nullptr);
    EXPECT_EQ(S->OwnRecord()->Name, L"a.exe");
    S->ThreadTexts().Set(5, L"x");
    S->Clear();
    EXPECT_EQ(S->RecordCount(), 0u);
    EXPECT_EQ(S->OwnRecord(), nullptr);
    EXPECT_EQ(Filler.Released, (std::vector<std::uint32_t>{0, 10}));
    EXPECT_TRUE(S->ThreadTexts().Empty());
    Step(); // and the next pass finds the processes again
    EXPECT_EQ(S->RecordCount(), 2u);
}

TEST_F(ProcessSampler, SystemPerformanceIsReadOncePerPassForEveryFigure) {
    Snap.Procs = {{0}, {10, 0, u"a.exe"}};
    Fig.Perf = {.Valid = true,
                .CommitTotal = 3000,
                .CommitLimit = 9000,
                .PhysicalTotal = 8000,
                .PhysicalAvailable = 3000,
                .KernelPaged = 70,
                .HandleCount = 500,
                .ProcessCount = 2,
                .ThreadCount = 20};
    Fig.UsedMemory = 1; // not asked for: the reading has the physical memory
    Make();
    for (int pass = 1; pass <= 3; ++pass) {
        Step();
        EXPECT_EQ(Fig.PerformanceReads, pass);
    }
    EXPECT_EQ(S->SystemPerformance(), Fig.Perf);
    EXPECT_EQ(S->Memory().Value, 5000);
    // A failed reading: the used memory is asked for on its own.
    Fig.Perf = {};
    Step();
    EXPECT_EQ(Fig.PerformanceReads, 4);
    EXPECT_EQ(S->Memory().Value, 1);
    // Not measuring performance: no reading at all.
    S->Options.PerformanceMeasuring = false;
    Step();
    EXPECT_EQ(Fig.PerformanceReads, 4);
}

TEST(PriorityClass, FromBasePriorityAndFromCode) {
    const std::pair<std::int32_t, std::uint32_t> bases[] = {{4, kPriorityIdle},   {6, kPriorityBelowNormal},
                                                            {8, kPriorityNormal}, {10, kPriorityAboveNormal},
                                                            {13, kPriorityHigh},  {24, kPriorityRealtime}};
    for (auto [base, cls] : bases)
        EXPECT_EQ(PriorityClassFromBasePriority(base), cls) << base;
    EXPECT_EQ(PriorityClassFromBasePriority(9), std::nullopt);
    const std::pair<std::int32_t, std::uint32_t> codes[] = {
        {1, kPriorityIdle},     {2, kPriorityNormal},      {3, kPriorityHigh},
        {4, kPriorityRealtime}, {5, kPriorityBelowNormal}, {6, kPriorityAboveNormal}};
    for (auto [code, cls] : codes)
        EXPECT_EQ(PriorityClassFromCode(code), cls) << code;
    EXPECT_EQ(PriorityClassFromCode(0), std::nullopt);
    EXPECT_EQ(PriorityClassFromCode(7), std::nullopt);
}
