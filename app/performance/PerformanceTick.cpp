// What each tick of the monitors shows on the Performance page: the process monitor's tick feeds the CPU and
// memory charts and the per-processor monitors always, and the indicators, figures and wheels while the page
// shows; the counter monitor's tick (or, without one, the process monitor's) the memory composition, the
// object counts and the processor-state and kernel-time gauges and charts.
#include <cmath>
#include <cstdio>
#include <tuple>
#include "app/main/MainWindow.h"
#include "app/performance/PageCounterSet.h"
#include "app/performance/PerformancePage.h"
#include "app/performance/SizeCaption.h"
#include "core/performance/PerformanceFigures.h"
#include "core/processlist/MaxCpuList.h"
#include "core/text/Format.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/performance/SystemValues.h"
#include "platform/text/UserLocale.h"

namespace vantora {

namespace {

// Sets the gauge's bar to the value rounded to a whole percent and its text to the name with two
// decimals: 33.456 for "C1" gives a bar at 33 and "C1: 33.46%". The text is set only when it
// differs from the shown one, so an unchanged figure does not reset its text.
void ShowPercentGauge(TGaugeEx& AGauge, const wchar_t* AName, double AValue) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%ls: %1.2f%%", AName, AValue);
    AGauge.SetProgress(std::lround(AValue));
    if (AGauge.Text() != std::wstring_view(text)) AGauge.SetText(text);
}

} // namespace

// Stores the system figures first, since UpdateFigures and UpdateComposition read FPerformance
// instead of asking the monitor again. The ranking of the busiest processes feeds both the list
// and the CPU chart's new point. When the window has no process copy, neither is touched and only
// the memory chart and the processor grid advance.
void TPerformancePage::ProcessTick(TSysProcMonThread& AMonitor) {
    FPerformance = AMonitor.GetSystemPerformance();
    const TProcessListCopy& copy = FMain.ProcessList();
    if (copy) {
        std::vector<std::uint32_t>& top = FTopIndexes;
        TopCpuIndexes(*copy, top);
        // The list's nodes are rebuilt only while it shows; a hidden list is rebuilt once it shows again.
        if (PCListShows())
            RebuildList(*copy, top);
        else
            FPCListStale = true;
        // The chart gets a point on each tick that has a copy, whether the page shows or not, so
        // its history has no gap when the page shows again.
        AddChartPoint(AMonitor.GetCPUUsage(), *copy, top);
    }
    // The charts and the per-processor grid keep rolling while the page is hidden; hidden, they paint
    // nothing.
    MemChart.BeginUpdate();
    MemChart.SetLast(0, MemoryLoadOf(FPerformance));
    MemChart.Shift();
    MemChart.EndUpdate();
    // Taking the smaller of the record count and the monitor's count keeps the copy inside
    // FCPURecords: with 8 records and 12 processors reported, 8 are filled and passed to the grid.
    const std::size_t cpus = std::min<std::size_t>(FCPURecords.size(), AMonitor.GetCPUCount());
    for (std::size_t i = 0; i < cpus; ++i)
        FCPURecords[i] = AMonitor.GetCPURecord(i);
    gpCPUU.AddValues(FCPURecords.data(), cpus);
    if (FShown) UpdateFigures(AMonitor);
    // Without a counter monitor no counter tick arrives, so the process tick stands in for it to
    // keep the memory composition current.
    if (!FMain.CounterMonitor()) UpdateCounters(nullptr);
}

void TPerformancePage::CounterTick(TPerfMonThread& AMonitor) {
    UpdateCounters(&AMonitor);
}

void TPerformancePage::UpdateFigures(TSysProcMonThread& AMonitor) {
    wchar_t text[96];
    const double cpu = AMonitor.GetCPUUsage();
    // The indicator takes the usage rounded to a whole percent while the caption keeps two
    // decimals: 7.5 gives position 8 and "7.50%".
    Indicators[0]->SetPosition(static_cast<int>(std::lround(cpu)));
    std::swprintf(text, 96, L"%1.2f%%", cpu);
    lIndValue[0]->ShowText(text);
    const std::int64_t clock = AMonitor.GetCPUCurrentClock();
    // The clock indicator shows the current clock against the processor's maximum clock; its
    // caption shows the current clock alone, in MHz.
    Indicators[3]->SetPosition(
        RatioPercent(static_cast<double>(clock), static_cast<double>(AMonitor.GetCPUMaxClock())));
    std::swprintf(text, 96, L"%lld MHz", static_cast<long long>(clock));
    lIndValue[3]->ShowText(text);
    const TSystemPerformance& perf = FPerformance;
    Indicators[1]->SetPosition(MemoryLoadOf(perf));
    // Used physical memory is total minus available: with 8 GiB total and 3 GiB available, 5 GiB
    // is used. The hint, in whole MB, is set only when its text changed.
    const std::int64_t used = perf.PhysicalTotal - perf.PhysicalAvailable;
    ShowSizeCaption(*lIndValue[1], L"", static_cast<double>(used));
    std::swprintf(text, 96, L"%lld MB", static_cast<long long>(used / kMiB));
    if (Indicators[1]->Hint() != std::wstring_view(text)) Indicators[1]->SetHint(text);

    // Shifting right by 20 bits divides by 1,048,576, so 300,000,000 bytes shows as "Paged pool:
    // 286 MB".
    std::swprintf(text, 96, L"Paged pool: %lld MB", static_cast<long long>(perf.KernelPaged >> 20));
    lPagedPool.ShowText(text);
    std::swprintf(text, 96, L"Non-paged pool: %lld MB", static_cast<long long>(perf.KernelNonpaged >> 20));
    lNonPagedPool.ShowText(text);
    UpdateWatchedDisk();
    UpdatePageFile(perf);
    std::swprintf(text, 96, L"Threads: %u", perf.ThreadCount);
    lThreads.ShowText(text);
    std::swprintf(text, 96, L"Processes: %u", perf.ProcessCount);
    lProcesses.ShowText(text);
    std::swprintf(text, 96, L"Handles: %u", perf.HandleCount);
    lHandles.ShowText(text);
}

// With the page file chosen, the wheel reads the page file's total and free space from the system
// on each call. Otherwise it uses the commit limit and commit total of the last process tick, so
// the two modes read their figures from different sources.
void TPerformancePage::UpdatePageFile(const TSystemPerformance& APerformance) {
    if (FShowPageFile) {
        const double total = static_cast<double>(TSystemValues::TotalPageFile());
        const double free = static_cast<double>(TSystemValues::FreePageFile());
        ShowSizeCaption(lPFFirst, L"Total: ", total);
        ShowSizeCaption(lPFSecond, L"Available: ", free);
        PFWheel.SetPosition(UsedPercent(free, total));
    } else {
        const double limit = static_cast<double>(APerformance.CommitLimit);
        const double current = static_cast<double>(APerformance.CommitTotal);
        ShowSizeCaption(lPFFirst, L"Limit: ", limit);
        ShowSizeCaption(lPFSecond, L"Current: ", current);
        PFWheel.SetPosition(RatioPercent(current, limit));
    }
}

// The composition labels are set only while the page shows, but the processor-state gauges, charts
// and the GPU indicator are fed on every counter tick. A null monitor (the process tick without a
// counter monitor) stops after the composition.
void TPerformancePage::UpdateCounters(TPerfMonThread* AMonitor) {
    if (FShown) UpdateComposition(AMonitor);
    if (!AMonitor) return;
    const TPageCounterPaths& paths = PageCounterPathsOf(*AMonitor);
    UpdateProcessorStates(*AMonitor, paths);
    // The GPU indicator is used only when FGPUExists is set, so the counter is read only then.
    if (FGPUExists) {
        const double usage = AMonitor->ReadCounter(paths[cnGPUUsage]);
        Indicators[2]->SetPosition(static_cast<int>(std::lround(usage)));
        wchar_t text[32];
        std::swprintf(text, 32, L"%1.2f%%", usage);
        lIndValue[2]->ShowText(text);
    }
}

void TPerformancePage::UpdateComposition(TPerfMonThread* AMonitor) {
    // The physical figures of the last process-monitor tick; asked directly only before the first.
    const bool ticked = FPerformance.PhysicalTotal > 0;
    const std::int64_t total = ticked ? FPerformance.PhysicalTotal : TSystemValues::TotalPhysMemory();
    const std::int64_t available = ticked ? FPerformance.PhysicalAvailable : TSystemValues::FreePhysMemory();
    // The free, modified and standby lists come from counters only with a counter monitor on Vista
    // or later. Otherwise lists stays empty and ComposeMemory works from the total and available
    // memory alone.
    std::optional<TMemoryLists> lists;
    if (AMonitor && GetOSVersion() >= osVista) {
        const TPageCounterPaths& paths = PageCounterPathsOf(*AMonitor);
        lists.emplace();
        lists->FreeAndZero = AMonitor->ReadCounter(paths[cnFreeZeroList]);
        lists->Modified = AMonitor->ReadCounter(paths[cnModifiedList]);
        lists->Standby = {AMonitor->ReadCounter(paths[cnStandbyReserve]),
                          AMonitor->ReadCounter(paths[cnStandbyNormal]),
                          AMonitor->ReadCounter(paths[cnStandbyCore])};
    }
    const TMemoryComposition c = ComposeMemory(total, available, lists);
    // The user's decimal separator is read once and passed to each of the four memory captions.
    const wchar_t decimal = UserLocale().DecimalSeparator;
    wchar_t text[96];
    const std::tuple<TLabel*, const wchar_t*, std::int64_t> captions[] = {
        {&lFree, L"Free", c.Free},
        {&lModified, L"Modified", c.Modified},
        {&lStandby, L"Standby", c.Standby},
        {&lInUse, L"In Use", c.InUse}};
    for (auto [label, name, bytes] : captions) {
        MemoryCaptionTo(text, 96, name, bytes, decimal);
        label->ShowText(text);
    }
    std::swprintf(text, 64, L"Cached: %lld MB", static_cast<long long>(c.Cached / kMiB));
    lCached.ShowText(text);
    std::swprintf(text, 64, L"Available: %lld MB", static_cast<long long>(c.Available / kMiB));
    lAvailable.ShowText(text);
    pMemBar.SetComposition(c);
    // The object counts come only from counters, so without a monitor their labels keep their last
    // text.
    if (!AMonitor) return;
    const TPageCounterPaths& paths = PageCounterPathsOf(*AMonitor);
    const std::tuple<TLabel*, TPageCounter, const wchar_t*> objects[] = {
        {&lMutexes, cnMutexes, L"Mutexes"},
        {&lSemaphores, cnSemaphores, L"Semaphores"},
        {&lEvents, cnEvents, L"Events"},
        {&lSections, cnSections, L"Sections"}};
    for (auto [label, counter, name] : objects) {
        // Counters are read as doubles; rounding gives whole counts, so 1234.6 shows as "Mutexes:
        // 1235".
        std::swprintf(text, 64, L"%ls: %lld", name,
                      static_cast<long long>(std::llround(AMonitor->ReadCounter(paths[counter]))));
        label->ShowText(text);
    }
}

void TPerformancePage::UpdateProcessorStates(TPerfMonThread& AMonitor, const TPageCounterPaths& APaths) {
    // Reads six percentage counters and four deltas from the counter monitor, shows them, and adds
    // one point to each of the two charts.
    const double c1 = AMonitor.ReadCounter(APaths[cnC1Time]), c2 = AMonitor.ReadCounter(APaths[cnC2Time]),
                 c3 = AMonitor.ReadCounter(APaths[cnC3Time]);
    const double dpc = AMonitor.ReadCounter(APaths[cnDPCTime]),
                 interrupt = AMonitor.ReadCounter(APaths[cnInterruptTime]),
                 privileged = AMonitor.ReadCounter(APaths[cnPrivilegedTime]);
    ShowPercentGauge(C1Gauge, L"C1", c1);
    ShowPercentGauge(C2Gauge, L"C2", c2);
    ShowPercentGauge(C3Gauge, L"C3", c3);
    ShowPercentGauge(DPCGauge, L"DPC", dpc);
    ShowPercentGauge(IntGauge, L"Interrupt", interrupt);
    ShowPercentGauge(PrivGauge, L"Privileged", privileged);
    const TLocaleFormat& locale = UserLocale();
    lCSDelta.ShowText(L"Context switches delta: " +
                      FormatGroupedInteger(AMonitor.ReadCounter(APaths[cnContextSwitches]), locale));
    lSCDelta.ShowText(L"System calls delta: " +
                      FormatGroupedInteger(AMonitor.ReadCounter(APaths[cnSystemCalls]), locale));
    lIntDelta.ShowText(L"Interrupts delta: " +
                       FormatGroupedInteger(AMonitor.ReadCounter(APaths[cnInterrupts]), locale));
    lDPCDelta.ShowText(L"DPCs delta: " +
                       FormatGroupedInteger(AMonitor.ReadCounter(APaths[cnDPCsQueued]), locale));
    // The order fixes the series: series 0 to 2 of CPUCChart are C1, C2 and C3, and of CPUMChart
    // DPC, interrupt and privileged time.
    const double states[3] = {c1, c2, c3}, kernel[3] = {dpc, interrupt, privileged};
    // Both charts are held in an update while their last values are set and shifted, so each
    // repaints once. The updates end in the reverse order of their start.
    CPUCChart.BeginUpdate();
    CPUMChart.BeginUpdate();
    for (std::size_t s = 0; s < 3; ++s) {
        CPUCChart.SetLast(s, states[s]);
        CPUMChart.SetLast(s, kernel[s]);
    }
    CPUCChart.Shift();
    CPUMChart.Shift();
    CPUMChart.EndUpdate();
    CPUCChart.EndUpdate();
}

} // namespace vantora
