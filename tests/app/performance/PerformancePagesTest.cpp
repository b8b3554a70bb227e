// The Performance, Disk I/O and GPU pages in a running main window: under Wine without the counter library
// (the two counter pages and "Advanced" hidden, the Performance page fed by the process monitor), and with a
// stand-in library driving known values through the counter monitor into every chart, gauge and label;
// the per-processor grid with many processors.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>
#include "app/performance/CounterChartPage.h"
#include "app/performance/PerformancePage.h"
#include "core/performance/PageCounters.h"
#include "core/text/Format.h"
#include "platform/text/UserLocale.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/Theme.h"

using namespace vantora;
using namespace vantora::test;

namespace {

constexpr double kPerfMiB = 1048576;

// A counter library whose counters hold fixed values, chosen by the end of their path; one counter fails to
// be added, and the GPU engine counter has two instances.
struct TFixedCounterLibrary : IPerfQuery {
    std::map<std::uintptr_t, std::wstring> Handles;
    static const std::map<std::wstring, double>& Values() {
        static const std::map<std::wstring, double> values = {
            {L"\\Memory\\Modified Page List Bytes", 524288},
            {L"\\Memory\\Free & Zero Page List Bytes", 512 * kPerfMiB},
            {L"\\Memory\\Standby Cache Reserve Bytes", 100 * kPerfMiB},
            {L"\\Memory\\Standby Cache Normal Priority Bytes", 200 * kPerfMiB},
            {L"\\Memory\\Standby Cache Core Bytes", 12 * kPerfMiB},
            {L"\\Objects\\Mutexes", 321},
            {L"\\Objects\\Semaphores", 654},
            {L"\\Objects\\Sections", 987},
            {L"\\Objects\\Events", 1234},
            {L"(_Total)\\% C1 Time", 12.5},
            {L"(_Total)\\% C2 Time", 30},
            {L"(_Total)\\% DPC Time", 1.25},
            {L"(_Total)\\% Interrupt Time", 2.5},
            {L"(_Total)\\% Privileged Time", 40},
            {L"(_Total)\\Interrupts/sec", 4567},
            {L"(_Total)\\DPCs Queued/sec", 89},
            {L"\\System\\Context Switches/sec", 12345},
            {L"\\System\\System Calls/sec", 1234567},
            {L"\\PhysicalDisk(_Total)\\Disk Read Bytes/sec", 2 * kPerfMiB},
            {L"\\PhysicalDisk(_Total)\\Disk Write Bytes/sec", 0},
            {L"\\Process(_Total)\\IO Read Bytes/sec", 10240},
            {L"\\Process(_Total)\\IO Write Bytes/sec", 4096},
            {L"\\Process(_Total)\\IO Other Bytes/sec", 2048},
            {L"\\GPU Engine(a)\\Utilization Percentage", 10},
            {L"\\GPU Engine(b)\\Utilization Percentage", 15},
            {L"\\GPU Adapter Memory(x)\\Dedicated Usage", 256 * kPerfMiB},
            {L"\\GPU Adapter Memory(x)\\Shared Usage", 64 * kPerfMiB},
        };
        return values;
    }
    bool CanCollect() const override { return true; }
    bool CanAdd() const override { return true; }
    bool CanAddEnglish() const override { return true; }
    TPdhStatus AddCounter(const std::wstring& APath, bool, std::uintptr_t& AHandle) override {
        if (APath.ends_with(L"% C3 Time")) return 0xC0000BB9;
        AHandle = Handles.size() + 1;
        Handles[AHandle] = APath;
        return 0;
    }
    void RemoveCounter(std::uintptr_t AHandle) override { Handles.erase(AHandle); }
    bool Collect() override { return true; }
    std::optional<double> ReadValue(std::uintptr_t AHandle) override {
        const auto found = Handles.find(AHandle);
        if (found == Handles.end()) return std::nullopt;
        for (const auto& [suffix, value] : Values())
            if (found->second.ends_with(suffix)) return value;
        return 0.0;
    }
    std::optional<std::vector<std::wstring>> ExpandWildCard(const std::wstring& APath) override {
        if (APath.find(L"GPU Engine") != std::wstring::npos)
            return std::vector<std::wstring>{L"\\GPU Engine(a)\\Utilization Percentage",
                                             L"\\GPU Engine(b)\\Utilization Percentage"};
        return std::vector<std::wstring>{L"\\GPU Adapter Memory(x)" + APath.substr(APath.rfind(L'\\'))};
    }
    std::optional<std::vector<std::wstring>> ObjectInstances(const std::wstring& AObject) override {
        if (AObject == L"Processor" || AObject == L"GPU Engine") return std::vector<std::wstring>{L"_Total"};
        return std::nullopt;
    }
};

// A drive's SMART temperature: a fixed answer, and how often it was asked.
struct TCountedTemperature : IDiskTemperatureSource {
    explicit TCountedTemperature(int AAnswer) : Answer(AAnswer) {}
    int ReadTemperature(const std::wstring&) override {
        ++Reads;
        return Answer;
    }
    int Answer;
    std::atomic<int> Reads{0};
};

bool PerfPageJournalHas(const Twnd_kq_Main& AWnd, const std::wstring& AText) {
    for (const std::wstring& line : AWnd.Journal().Lines())
        if (line.find(AText) != std::wstring::npos) return true;
    return false;
}

void SavePageShots(Twnd_kq_Main& AWnd, const std::wstring& AName) {
    PumpUntilIdle();
    SaveScreenshot(AWnd.Handle(), AName + L"_light");
    AWnd.SwitchStyle(true);
    PumpUntilIdle();
    SaveScreenshot(AWnd.Handle(), AName + L"_dark");
    AWnd.SwitchStyle(false);
    PumpUntilIdle();
}

} // namespace

TEST(PerformancePages, WithoutTheCounterLibraryTheProcessMonitorFeedsThePerformancePage) {
    TMainWindowFixture fx("[Settings]\r\nRefreshInterval=500\r\n", L"vantora_perfpage_test");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    ASSERT_EQ(wnd->CounterMonitor(), nullptr);
    TPerformancePage& page = *wnd->FindPage<TPerformancePage>();
    wnd->Start();
    EXPECT_FALSE(wnd->FTabs[mpIO]->Visible());
    EXPECT_FALSE(wnd->FTabs[mpGPU]->Visible());
    EXPECT_FALSE(page.FCPUTabs[ccAdvanced]->Visible());
    EXPECT_FALSE(page.FCPUTabs[ccCoreSpeed]->Visible());
    EXPECT_FALSE(page.pInd[2]->Visible()) << "no GPU indicator without the GPU page";
    EXPECT_FALSE(wnd->FindPage<TDiskIOPage>()->pDiskLights.Visible());
    EXPECT_EQ(page.pcCPU.ActiveCard(), ccThreadUsage);
    EXPECT_EQ(page.gpCPUU.Count(), wnd->FCPUCount);

    wnd->FTabs[mpPerf]->Click();
    ASSERT_TRUE(PumpUntil([&] { return page.lThreads.Caption() != L"Threads: "; }));
    ASSERT_TRUE(PumpUntil([&] { return page.lInUse.Caption() != L"In Use\r\n0 MB"; }));
    EXPECT_TRUE(page.lIndValue[0]->Caption().ends_with(L"%"));
    EXPECT_TRUE(page.lIndValue[3]->Caption().ends_with(L" MHz"));
    EXPECT_GT(page.Indicators[1]->Position(), 0);
    EXPECT_TRUE(page.lIndValue[1]->Caption().ends_with(L"B"));
    EXPECT_GT(std::stoul(page.lProcesses.Caption().substr(11)), 0u);
    EXPECT_TRUE(page.lPagedPool.Caption().ends_with(L" MB"));
    EXPECT_TRUE(page.lAvailable.Caption().starts_with(L"Available: "));
    // Without counters: free is the available memory, nothing modified or standby, objects unknown.
    EXPECT_EQ(page.lModified.Caption(), L"Modified\r\n0 MB");
    EXPECT_EQ(page.lStandby.Caption(), L"Standby\r\n0 MB");
    EXPECT_EQ(page.lCached.Caption(), L"Cached: 0 MB");
    EXPECT_EQ(page.lMutexes.Caption(), L"Mutexes: <n/a>");
    const TMemoryComposition& c = page.pMemBar.Composition();
    EXPECT_EQ(c.Free, c.Available);
    EXPECT_GT(c.InUse, 0);
    int segments = 0;
    for (std::size_t i = 0; i < 4; ++i)
        segments += page.pMemBar.Segment(i).Width();
    EXPECT_GT(page.pMemBar.Segment(0).Width(), 0);
    EXPECT_LE(segments, page.pMemBar.Width());
    // The memory chart and the per-processor monitors roll with the process monitor.
    EXPECT_GT(page.MemChart.Value(0, 239), 0);
    EXPECT_TRUE(page.gpCPUU.GaugeText(0).starts_with(L"CPU 0: "));
    // The watched disk: the combo holds the system disk, its figures and wheel show.
    ASSERT_GT(page.cbDisk.ItemCount(), 0);
    EXPECT_TRUE(PumpUntil([&] { return page.lDiskTotal.Caption() != L"Total: "; }));
    EXPECT_EQ(page.lPFFirst.Caption().substr(0, 7), L"Limit: ");
    SavePageShots(*wnd, L"performance_threads");
    page.SelectCPUCard(ccUsage);
    EXPECT_EQ(page.ShownList(), &page.PCList);
    // Hovering the right edge shows the latest tick: the busiest processes of the CPU chart, the memory load.
    EXPECT_TRUE(page.CPUPUChart.OnHintText(page.CPUPUChart.PointAt(1 << 20)).starts_with(L"CPU: "));
    EXPECT_TRUE(page.MemChart.OnHintText(239).ends_with(L"%"));
    EXPECT_EQ(page.MemChart.OnHintText(239).find(L'.'), std::wstring::npos);
    SavePageShots(*wnd, L"performance_usage");

    // The page file instead of the commit charge, chosen as the user chooses it.
    page.cbPFCC.SetItemIndex(1);
    page.cbPFCC.HandleCommand(CBN_SELCHANGE);
    wnd->SysProcMonInterval(*wnd->ProcessMonitor());
    EXPECT_EQ(page.lPFFirst.Caption().substr(0, 7), L"Total: ");
    EXPECT_EQ(page.lPFSecond.Caption().substr(0, 11), L"Available: ");

    // Stacked: the total is hidden and the stacked rest shown, and back.
    ASSERT_NE(page.pmStacked, nullptr);
    page.pmStacked->Click();
    EXPECT_TRUE(page.CPUPUChart.Stacked());
    EXPECT_FALSE(page.CPUPUChart.SeriesVisible(0));
    EXPECT_TRUE(page.CPUPUChart.SeriesVisible(6));
    EXPECT_TRUE(wnd->Setting(L"StackedCPUChart", false));
    page.pmStacked->Click();
    EXPECT_FALSE(page.CPUPUChart.Stacked());
    EXPECT_TRUE(page.CPUPUChart.SeriesVisible(0));

    wnd->ExitProgram();
    DrainQuit();
}

TEST(PerformancePages, AStandInCounterLibraryDrivesEveryChartGaugeAndLabel) {
    TMainWindowFixture fx("[Settings]\r\nRefreshInterval=500\r\n", L"vantora_perfpage_counters");
    fx.Args.CounterQuery = [] { return std::make_unique<TFixedCounterLibrary>(); };
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    ASSERT_NE(wnd->CounterMonitor(), nullptr);
    TPerformancePage& perf = *wnd->FindPage<TPerformancePage>();
    TDiskIOPage& io = *wnd->FindPage<TDiskIOPage>();
    TGPUPage& gpu = *wnd->FindPage<TGPUPage>();
    // The counters added at start, journalled with their result.
    EXPECT_TRUE(PerfPageJournalHas(*wnd, L"Perf counter \"\\Memory\\Modified Page List Bytes\"...OK"));
    EXPECT_TRUE(
        PerfPageJournalHas(*wnd, L"Perf counter \"\\Processor(_Total)\\% C3 Time\"...FAILED (0xc0000bb9)"));
    // One failed; the engine counter stands for two instances.
    EXPECT_EQ(wnd->CounterMonitor()->CounterCount(), std::size_t{cnPageCounterCount});
    EXPECT_TRUE(wnd->FTabs[mpIO]->Visible());
    EXPECT_TRUE(wnd->FTabs[mpGPU]->Visible());
    EXPECT_TRUE(perf.FCPUTabs[ccAdvanced]->Visible());
    EXPECT_TRUE(perf.pInd[2]->Visible());

    wnd->Start();
    wnd->FTabs[mpPerf]->Click();
    ASSERT_TRUE(PumpUntil([&] { return io.lDiskRead.Caption() == L"Disk Read: 2.00 MB"; }));
    ASSERT_TRUE(PumpUntil([&] { return perf.lMutexes.Caption() == L"Mutexes: 321"; }));
    // Disk I/O.
    EXPECT_EQ(io.lDiskWrite.Caption(), L"Disk Write: 0.00 B");
    EXPECT_TRUE(io.DiskReading());
    EXPECT_FALSE(io.DiskWriting());
    EXPECT_EQ(io.obDiskRead.Progress(), 1);
    EXPECT_EQ(io.obDiskWrite.Progress(), 0);
    EXPECT_EQ(io.lIORead.Caption(), L"I/O Read: 10.00 KB + Other: 2.00 KB");
    EXPECT_EQ(io.lIOWrite.Caption(), L"I/O Write: 4.00 KB");
    EXPECT_EQ(io.DiskChart.Value(0, 239), 2048);
    EXPECT_EQ(io.IOChart.Value(0, 239), 12);
    EXPECT_EQ(io.IOChart.Value(1, 239), 4);
    // GPU: the engines' sum, the adapter memory in MB.
    EXPECT_EQ(gpu.lGPUUsage.Caption(), L"GPU Usage: 25.00%");
    EXPECT_EQ(gpu.lGPUDM.Caption(), L"GPU Dedicated Memory: 256.00 MB");
    EXPECT_EQ(gpu.lGPUSM.Caption(), L"GPU Shared Memory: 64.00 MB");
    EXPECT_EQ(gpu.GPUUChart.Value(0, 239), 25);
    EXPECT_EQ(gpu.GPUDMChart.Value(0, 238), 256);
    EXPECT_EQ(io.DiskChart.OnHintText(239), L"Disk Read: 2048.00 kB\r\nDisk Write: 0.00 kB");
    EXPECT_EQ(gpu.GPUSMChart.OnHintText(239), L"64.00 MB");
    // Performance: indicators, composition, objects, processor states and kernel time.
    EXPECT_EQ(perf.Indicators[2]->Position(), 25);
    EXPECT_EQ(perf.lIndValue[2]->Caption(), L"25.00%");
    ASSERT_TRUE(PumpUntil([&] { return perf.lFree.Caption() == L"Free\r\n512 MB"; }));
    EXPECT_EQ(perf.lModified.Caption(), L"Modified\r\n0.5 MB");
    EXPECT_EQ(perf.lStandby.Caption(), L"Standby\r\n312 MB");
    EXPECT_EQ(perf.lCached.Caption(), L"Cached: 312 MB");
    EXPECT_EQ(perf.lSemaphores.Caption(), L"Semaphores: 654");
    EXPECT_EQ(perf.lEvents.Caption(), L"Events: 1234");
    EXPECT_EQ(perf.lSections.Caption(), L"Sections: 987");
    EXPECT_EQ(perf.C1Gauge.Text(), L"C1: 12.50%");
    EXPECT_EQ(perf.C1Gauge.Progress(), 13);
    EXPECT_EQ(perf.C3Gauge.Text(), L"C3: 0.00%") << "a counter that failed to be added reads 0";
    EXPECT_EQ(perf.PrivGauge.Text(), L"Privileged: 40.00%");
    EXPECT_EQ(perf.lCSDelta.Caption(), L"Context switches delta: 12,345");
    EXPECT_EQ(perf.lSCDelta.Caption(), L"System calls delta: 1,234,567");
    EXPECT_EQ(perf.CPUCChart.Value(1, 239), 30);
    EXPECT_EQ(perf.CPUMChart.Value(0, 239), 1.25);

    // The header's disk light leads to the Disk I/O page.
    ASSERT_TRUE(io.pDiskLights.Visible());
    io.obDiskRead.OnDblClick();
    EXPECT_EQ(wnd->pc.ActiveCard(), mpIO);
    wnd->SelectPage(mpPerf);
    perf.SelectCPUCard(ccAdvanced);
    SavePageShots(*wnd, L"performance_advanced");
    wnd->SelectPage(mpIO);
    SavePageShots(*wnd, L"disk_io");
    wnd->SelectPage(mpGPU);
    SavePageShots(*wnd, L"gpu");

    wnd->ExitProgram();
    DrainQuit();
}

namespace perfpage_hints {

BOOL CALLBACK FindShownHint(HWND AWnd, LPARAM AFound) {
    wchar_t name[64] = {};
    GetClassNameW(AWnd, name, 64);
    if (!IsWindowVisible(AWnd) || !std::wstring_view(name).ends_with(L"HintWindow")) return TRUE;
    *reinterpret_cast<bool*>(AFound) = true;
    return FALSE;
}

// A hint window of this thread shows.
bool AHintShows() {
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), FindShownHint, reinterpret_cast<LPARAM>(&found));
    return found;
}

BOOL CALLBACK HideShownHint(HWND AWnd, LPARAM) {
    bool found = false;
    FindShownHint(AWnd, reinterpret_cast<LPARAM>(&found));
    if (found) ShowWindow(AWnd, SW_HIDE);
    return TRUE;
}

// Hides every hint of this thread: the display's pointer may rest over a chart, whose hint then covers
// pixels a test reads.
void HideHints() {
    EnumThreadWindows(GetCurrentThreadId(), HideShownHint, 0);
}

} // namespace perfpage_hints

TEST(PerformancePages, ManyProcessorsEachGetAMonitorInTheGrid) {
    TMainWindowFixture fx({}, L"vantora_perfpage_cpus");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TPerformancePage& page = *wnd->FindPage<TPerformancePage>();
    wnd->Start();
    wnd->SelectPage(mpPerf);
    page.BuildCPUMonitors(64);
    ASSERT_EQ(page.gpCPUU.Count(), 64u);
    EXPECT_EQ(page.gpCPUU.Shape().Columns, 8u);
    PumpUntilIdle();
    // Every processor in its own cell, row by row.
    const TRectI first = page.gpCPUU.CellRect(0), ninth = page.gpCPUU.CellRect(8);
    EXPECT_GT(first.Width(), 0);
    EXPECT_GT(first.Height(), 0);
    EXPECT_EQ(ninth.Left, first.Left);
    EXPECT_GE(ninth.Top, first.Bottom);
    EXPECT_GT(page.gpCPUU.CellRect(63).Left, page.gpCPUU.CellRect(62).Left);
    // Fed values show at the right edge at once, past the real processor count as 0.
    TCPURecord records[2];
    records[0].Usage = 42.5;
    records[0].CurrentClock = 2400;
    records[1].Usage = 7;
    page.gpCPUU.AddValues(records, 2);
    EXPECT_EQ(page.gpCPUU.History().Chart(0).Values(0)[239], 42.5);
    EXPECT_EQ(page.gpCPUU.GaugeText(0), L"CPU 0: 42.50% - 2400 MHz");
    EXPECT_EQ(page.gpCPUU.GaugePercent(0), 43);
    EXPECT_EQ(page.gpCPUU.GaugeText(63), L"CPU 63: 0.00% - 0 MHz");
    EXPECT_EQ(page.gpCPUU.HintText(1, 239), L"CPU 1 - 7%");
    SaveScreenshot(wnd->Handle(), L"performance_64_cpus");
    wnd->SwitchStyle(true);
    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"performance_64_cpus_dark");
    wnd->SwitchStyle(false);
    PumpUntilIdle();

    // A hint over a processor's chart goes with the page: switching pages (by the keyboard, the mouse never
    // leaving the grid) leaves no hint over the next one.
    const TRectI second = page.gpCPUU.CellRect(1);
    SendMessageW(page.gpCPUU.Handle(), WM_MOUSEMOVE, 0,
                 MAKELPARAM(second.Left + second.Width() / 2, second.Top + page.gpCPUU.Scale(8)));
    EXPECT_TRUE(perfpage_hints::AHintShows());
    wnd->SelectPage(mpProc);
    PumpUntilIdle();
    EXPECT_FALSE(perfpage_hints::AHintShows());
    wnd->SelectPage(mpPerf);
    PumpUntilIdle();

    // Past 256 processors the numbers go on.
    page.BuildCPUMonitors(300);
    ASSERT_EQ(page.gpCPUU.Count(), 300u);
    EXPECT_GT(page.gpCPUU.CellRect(299).Top, page.gpCPUU.CellRect(255).Top);
    wnd->SysProcMonInterval(*wnd->ProcessMonitor());
    EXPECT_TRUE(page.gpCPUU.GaugeText(299).starts_with(L"CPU 299: "));
    wnd->ExitProgram();
    DrainQuit();
}

TEST(PerformancePages, ATickRepaintsOnlyTheCellsItChangesAndAHiddenGridNone) {
    TMainWindowFixture fx({}, L"vantora_perfpage_cells");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TPerformancePage& page = *wnd->FindPage<TPerformancePage>();
    wnd->Start();
    wnd->SelectPage(mpPerf);
    // The test feeds the grid alone: once the start-up section has connected the monitor's events, no tick
    // of the monitor is handed over any more.
    ASSERT_TRUE(PumpUntilIdle());
    wnd->ProcessMonitor()->SetOnInterval(nullptr);
    ASSERT_TRUE(PumpUntilIdle());
    page.BuildCPUMonitors(8);
    ASSERT_TRUE(PumpUntilIdle());
    const HWND grid = page.gpCPUU.Handle();
    TCPURecord records[8] = {};
    // The cells the tick drew, at once: no paint message is left for them.
    auto invalidated = [&] {
        std::vector<bool> cells(8, false);
        for (const std::uint32_t i : page.gpCPUU.DrawnCells())
            cells.at(i) = true;
        EXPECT_FALSE(GetUpdateRect(grid, nullptr, FALSE));
        return cells;
    };
    // Idle processors change nothing; one busy processor its own cell only.
    UpdateWindow(grid);
    page.gpCPUU.AddValues(records, 8);
    EXPECT_EQ(invalidated(), std::vector<bool>(8, false));
    records[5].Usage = 60;
    records[5].CurrentClock = 1800;
    page.gpCPUU.AddValues(records, 8);
    EXPECT_EQ(invalidated(), (std::vector<bool>{false, false, false, false, false, true, false, false}));
    // Three of a row of two and the cell after them: every one of them, none of the others.
    for (std::size_t i : {1, 2, 3})
        records[i].Usage = 10;
    page.gpCPUU.AddValues(records, 8);
    EXPECT_EQ(invalidated(), (std::vector<bool>{false, true, true, true, false, true, false, false}));

    // The drawn gauge: the bar covers the start of cell 5's strip and not its end; an idle cell has none.
    PumpUntilIdle();
    auto pixel = [&](std::size_t ACell, double AAcross) {
        perfpage_hints::HideHints();
        const TRectI c = page.gpCPUU.CellRect(ACell);
        HDC dc = GetDC(grid);
        const COLORREF colour =
            GetPixel(dc, c.Left + static_cast<int>(c.Width() * AAcross), c.Bottom - page.gpCPUU.Scale(16));
        ReleaseDC(grid, dc);
        return colour;
    };
    const COLORREF bar = RGB(0xC0, 0xDC, 0xC0), back = RGB(0x14, 0x14, 0x14);
    EXPECT_EQ(pixel(5, 0.05), bar);
    EXPECT_EQ(pixel(5, 0.95), back);
    EXPECT_EQ(pixel(0, 0.05), back);
    // The text over cell 5's bar: whether some of its pixels are light, some dark (the bar itself is neither
    // in either style).
    auto textOverBar = [&] {
        const TRectI c = page.gpCPUU.CellRect(5);
        const int top = c.Bottom - page.gpCPUU.Scale(16), barEnd = c.Left + c.Width() * 55 / 100;
        bool light = false, darkText = false;
        perfpage_hints::HideHints();
        HDC dc = GetDC(grid);
        for (int y = top + 2; y < c.Bottom - 2; ++y)
            for (int x = c.Left; x < barEnd; ++x) {
                const COLORREF p = GetPixel(dc, x, y);
                const int least = std::min({GetRValue(p), GetGValue(p), GetBValue(p)});
                const int most = std::max({GetRValue(p), GetGValue(p), GetBValue(p)});
                light = light || least > 0xD0;
                darkText = darkText || most < 0x30;
            }
        ReleaseDC(grid, dc);
        return std::pair{light, darkText};
    };
    EXPECT_EQ(textOverBar(), std::pair(false, true)) << "light style: dark text over the light bar";
    // The dark style: a dark bar under light text, the strip's background as it was; and back.
    wnd->SwitchStyle(true);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(pixel(5, 0.05), RGB(0x2E, 0x5C, 0x2E));
    EXPECT_EQ(pixel(5, 0.95), back);
    EXPECT_EQ(textOverBar(), std::pair(true, false)) << "dark style: light text over the dark bar";
    wnd->SwitchStyle(false);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(pixel(5, 0.05), bar);

    // Hidden with its page, the grid invalidates nothing, yet its histories advance and show once it shows.
    wnd->SelectPage(mpProc);
    ASSERT_TRUE(PumpUntilIdle());
    records[0].Usage = 100;
    page.gpCPUU.AddValues(records, 8);
    RECT dirty;
    EXPECT_FALSE(GetUpdateRect(grid, &dirty, FALSE));
    EXPECT_EQ(page.gpCPUU.History().Usage(0), 100);
    wnd->SelectPage(mpPerf);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(pixel(0, 0.95), bar);
    wnd->ExitProgram();
    DrainQuit();
}

TEST(PerformancePages, TheSubCardAndTheListWidthComeBackAndTheTemperatureFollowsTheRefreshInterval) {
    TMainWindowFixture fx("[Settings]\r\nRefreshInterval=2500\r\n", L"vantora_perfpage_layout");
    int width = 0;
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
        TPerformancePage& page = *wnd->FindPage<TPerformancePage>();
        bool started = false;
        wnd->OnStartupFinished = [&] { started = true; };
        wnd->Start();
        ASSERT_TRUE(PumpUntil([&] { return started; }));
        wnd->SelectPage(mpPerf);
        if (round == 0) {
            // 1000 ms from the start; the refresh interval once the options are applied.
            EXPECT_EQ(page.DiskTempTimer.Interval(), 1000u);
            page.PreferencesChanged();
            EXPECT_EQ(page.DiskTempTimer.Interval(), 2500u);
            page.SelectCPUCard(ccUsage);
            PumpUntilIdle();
            const int before = page.pPCList.Width();
            ASSERT_EQ(page.splPCList.Neighbour(), &page.pPCList);
            page.splPCList.MoveBy(-40);
            width = page.pPCList.Width();
            EXPECT_EQ(width, before + 40);
        } else {
            EXPECT_EQ(page.pcCPU.ActiveCard(), ccUsage);
            EXPECT_TRUE(page.FCPUTabs[ccUsage]->Selected());
            EXPECT_EQ(page.pPCList.Width(), width);
            // A saved card whose tab is hidden gives way to the default one.
            page.pcCPU.SetActiveCard(ccCoreSpeed);
            EXPECT_EQ(page.pcCPU.ActiveCard(), ccThreadUsage);
        }
        wnd->ExitProgram();
        DrainQuit();
    }
}

TEST(PerformancePages, TheDiskWheelShowsTheAnswerReadOffTheUIThreadAndAHiddenPageAsksNothing) {
    TMainWindowFixture fx({}, L"vantora_perfpage_diskspace");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TPerformancePage& page = *wnd->FindPage<TPerformancePage>();
    // Shared with the reader's thread, which may outlive the test's frame.
    struct TAsked {
        std::atomic<int> Reads{0};
        std::atomic<DWORD> Thread{0};
    };
    auto asked = std::make_shared<TAsked>();
    constexpr std::int64_t kGiB = std::int64_t(1) << 30;
    page.SetDiskSpaceSource([asked](const std::wstring&) {
        ++asked->Reads;
        asked->Thread = GetCurrentThreadId();
        return TDiskSpace{400 * kGiB, 100 * kGiB};
    });
    wnd->Start();
    wnd->SelectPage(mpPerf);
    ASSERT_GT(page.cbDisk.ItemCount(), 0);
    ASSERT_TRUE(PumpUntil([&] { return page.DiskWheel.Position() == 75; }));
    EXPECT_EQ(page.lDiskTotal.Caption(), L"Total: " + FormatSize(400.0 * kGiB, UserLocale()));
    EXPECT_EQ(page.lDiskAvailable.Caption(), L"Available: " + FormatSize(100.0 * kGiB, UserLocale()));
    EXPECT_NE(asked->Thread.load(), GetCurrentThreadId());
    EXPECT_TRUE(page.DiskTempTimer.Enabled());

    wnd->SelectPage(mpProc);
    EXPECT_FALSE(page.DiskTempTimer.Enabled()) << "the temperature timer runs for the shown page only";
    PumpFor(300);
    const int reads = asked->Reads;
    PumpFor(2500);
    EXPECT_EQ(asked->Reads.load(), reads) << "a hidden page asked for the disk's space";
    wnd->ExitProgram();
    DrainQuit();
}

TEST(PerformancePages, ADriveWithoutATemperatureIsAskedRarelyAndOneWithATemperatureEveryTick) {
    TMainWindowFixture fx({}, L"vantora_perfpage_temperature");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TPerformancePage& page = *wnd->FindPage<TPerformancePage>();
    wnd->Start();
    wnd->SelectPage(mpPerf);
    page.DiskTempTimer.SetEnabled(false);
    ASSERT_GT(page.cbDisk.ItemCount(), 0);
    for (const int answer : {0, 45}) {
        auto source = std::make_shared<TCountedTemperature>(answer);
        page.SetTemperatureSource(source);
        page.cbDisk.OnChange(); // a drive chosen anew starts with its first reads
        for (int tick = 0; tick < 40; ++tick) {
            page.DiskTempTimerTick();
            // Each read runs on a thread of its own: the next tick sees its answer.
            ASSERT_TRUE(PumpUntil([&] { return !page.TemperatureReading(); }))
                << "tick " << tick << " reads " << source->Reads.load() << " answer " << answer;
        }
        if (answer) {
            EXPECT_GE(source->Reads.load(), 39);
            EXPECT_EQ(page.lDiskTemp.Caption(), L"Temperature: 45\u00B0C");
        } else {
            EXPECT_LE(source->Reads.load(), 5) << "a silent drive started a thread on every tick";
            EXPECT_GE(source->Reads.load(), 3);
            EXPECT_EQ(page.lDiskTemp.Caption(), L"");
        }
    }
    wnd->ExitProgram();
    DrainQuit();
}
