#pragma once
// The Performance page of the main window (card 7): the indicators of CPU, memory, GPU and clock, the
// sub-cards "CPU Thread Usage" (one monitor per logical processor), "CPU Usage" (the "Max CPU processes (10)"
// list and the CPU chart they feed), the hidden "Core Speed" and "Advanced" (processor states and kernel
// time, only with the counter monitor), the memory chart with the memory composition bar, the kernel figures
// and object counts, and the wheels of the watched disk and of the commit charge or page file.
//
// Split by job: PerformancePage.cpp (the controls and the max-CPU list), PerformanceTick.cpp (what each
// tick of the process and counter monitors shows), PerformanceDisk.cpp (the disk combo, its wheel and the
// disk temperature).
#include <array>
#include <functional>
#include <memory>
#include <vector>
#include "app/main/MainPage.h"
#include "app/performance/CPUGridView.h"
#include "app/performance/MemoryBar.h"
#include "app/performance/SizeCaption.h"
#include "engine/DiskSpaceReader.h"
#include "engine/DiskTemperatureReader.h"
#include "core/performance/CPURecord.h"
#include "core/performance/MemoryComposition.h"
#include "core/performance/PageCounters.h"
#include "core/performance/SystemPerformance.h"
#include "core/process/ProcessRecord.h"
#include "core/processlist/MaxCpuList.h"
#include "ui/commands/Action.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Button.h"
#include "ui/controls/CardPanel.h"
#include "ui/controls/OmniBar.h"
#include "ui/controls/Panel.h"
#include "ui/controls/Splitter.h"
#include "ui/controls/StdControls.h"
#include "ui/lists/TreeList.h"
#include "ui/status/AreaChart.h"
#include "ui/status/Gauge.h"
#include "ui/status/Indicator.h"
#include "ui/status/ProgressWheel.h"
#include "ui/tasks/Timer.h"
#include "ui/window/HintWindow.h"

namespace vantora {

// Sub-cards of pcCPU.
enum TCPUCard { ccThreadUsage, ccUsage, ccCoreSpeed, ccAdvanced, ccCount };

class TPerformancePage : public TMainPage {
public:
    explicit TPerformancePage(Twnd_kq_Main& AMain);
    ~TPerformancePage() override;

    void Shown() override;
    void Hidden() override;
    void ProcessTick(TSysProcMonThread& AMonitor) override;
    void CounterTick(TPerfMonThread& AMonitor) override;
    void DevicesChanged() override;
    // The stacked CPU chart and the disk temperature timer's pace (the refresh interval) from the options.
    void PreferencesChanged() override;
    TTreeList* ShownList() override { return pcCPU.ActiveCard() == ccUsage ? &PCList : nullptr; }

    // The memory composition, the object counts and, with a counter monitor, the processor-state and
    // kernel-time gauges and charts. Without a counter monitor the process-monitor tick calls it with none.
    void UpdateCounters(TPerfMonThread* AMonitor);
    // Makes ACount per-processor monitors (the processor count at start).
    void BuildCPUMonitors(std::uint32_t ACount);
    // Refills the disk combo from the drives present and selects the watched disk (or its fallback).
    void FillDiskCombo();
    // Shows a sub-card and selects its tab.
    void SelectCPUCard(int ACard);
    // Stacked or overlapping CPU chart, from the option StackedCPUChart.
    void ApplyStackedCPUChart();
    // The disk temperature timer's tick: asks the reader for the watched drive and shows the last answer.
    void DiskTempTimerTick();
    // The SMART source the temperature is read from (the system's, or a test's).
    void SetTemperatureSource(std::shared_ptr<IDiskTemperatureSource> ASource);
    // A read of the disk temperature is running.
    bool TemperatureReading() const { return FTemperature->Busy(); }
    // Where the watched disk's size and free space are read from, off the UI thread (the system, or a
    // test's).
    void SetDiskSpaceSource(TDiskSpaceReader::TSource ASource);

    // Captions from the machine's inventory, after each load of the System page: the processor line as the
    // CPU chart's title and the memory panel's "Memory Composition - ..." line (empty: "Memory Utilization").
    void SetInventoryCaptions(const std::wstring& ACPU, const std::wstring& AMemoryComposition);

    // "Process memory cleanup" of this page: the process list's command.
    std::function<void()> OnMemoryCleanup;

    // Indicators, left.
    // Indicator1 "CPU Usage", Indicator2 memory, Indicator3 "GPU" (only with the GPU page), Indicator4 "CPU
    // Clock", each on a panel with its caption above and its value below.
    TPanel pIndicators;
    std::array<std::unique_ptr<TPanel>, 4> pInd;
    std::array<std::unique_ptr<TLabel>, 4> lIndCaption, lIndValue;
    std::array<std::unique_ptr<TIndicator>, 4> Indicators;
    // Figures and wheels, right.
    TPanel pInfo;
    TPanel pDisk;
    TComboBox cbDisk;
    TProgressWheel DiskWheel;
    TLabel lDiskTotal, lDiskAvailable, lDiskTemp;
    TPanel pPF;
    TComboBox cbPFCC;
    TProgressWheel PFWheel;
    TLabel lPFFirst, lPFSecond;
    TPanel pObjects;
    TLabel lThreads, lProcesses, lHandles, lPagedPool, lNonPagedPool, lMutexes, lSemaphores, lEvents,
        lSections;
    // Memory, bottom.
    TPanel pMemory;
    TLabel lMemChart;
    TMemoryBar pMemBar;
    TPanel pMemLabels;
    TLabel lHwRsvd, lInUse, lModified, lStandby, lFree, lCached, lAvailable;
    TAreaChart MemChart;
    // The sub-cards.
    TPanel pCPU;
    TOmniBar obCPUTabs;
    std::vector<std::unique_ptr<TOmniBar>> FCPUTabs;
    TCardPanel pcCPU;
    TCPUGridView gpCPUU;
    TPanel pCPUUsage;
    TPanel pPCList;
    TPanel pPCTop;
    TButton bPMCPerf;
    TLabel lPCList;
    TTreeList PCList;
    // Between the list and the chart; the list's width is kept by the layout.
    TSplitter splPCList;
    // The CPU chart's title: the processor line.
    TLabel lCPUChart;
    TAreaChart CPUPUChart;
    TPanel gpCPUF;
    TPanel pAdvGauges;
    TGaugeEx C1Gauge, C2Gauge, C3Gauge, DPCGauge, IntGauge, PrivGauge;
    TPanel pDeltas;
    TLabel lCSDelta, lSCDelta, lIntDelta, lDPCDelta;
    TAreaChart CPUCChart, CPUMChart;
    TActionList FActions;
    TAction* acPMCPerf = nullptr;
    // In the window's shared header menu, shown with this page.
    TMenuItem *miPCSeparator = nullptr, *pmPCFileDesc = nullptr, *pmPCProcName = nullptr;
    // The CPU chart's menu: "Stacked".
    TPopupMenu pmCPUChart;
    TMenuItem* pmStacked = nullptr;
    TTimer DiskTempTimer;
    bool FGPUExists = false;

private:
    void CreateIndicators();
    void CreateInfo();
    void CreateMemory();
    void CreateCPUCards();
    void CreateAdvanced();
    void CreateColumns();
    void CreateChart();
    void WirePCList();
    void SetPCListNames(bool AFileDescription);
    void RebuildList(const std::vector<TProcessRecord>& AList, const std::vector<std::uint32_t>& ATop);
    void AddChartPoint(double ACPUUsage, const std::vector<TProcessRecord>& AList,
                       const std::vector<std::uint32_t>& ATop);
    const TProcessRecord* RecordOf(int ANode) const;
    // The Performance-page block of a process-monitor tick (only while the page shows).
    void UpdateFigures(TSysProcMonThread& AMonitor);
    void UpdateWatchedDisk();
    // Keeps the root of the disk the combo names, for the figures of every tick.
    void WatchedDiskChanged();
    // The busiest-process list shows: the page shown with "CPU Usage" active.
    bool PCListShows() const;
    // Rebuilds the list from the last process copy when ticks passed while it was hidden.
    void RefreshPCListIfStale();
    void UpdatePageFile(const TSystemPerformance& APerformance);
    void UpdateComposition(TPerfMonThread* AMonitor);
    // Stores the watched disk (the first two characters of the disk combo) and saves the window's values.
    void StoreWatchedDisk();
    void UpdateProcessorStates(TPerfMonThread& AMonitor, const TPageCounterPaths& APaths);
    // Shows AText of a figure in the "Information" box when the figure is clicked.
    void ExplainOnClick(TLabel& ALabel, const wchar_t* AText);
    void ExplainOnClick(TGaugeEx& AGauge, const wchar_t* AText);

    THintWindow FHint;
    // The texts of the labels set on every tick.
    // Copies of the busiest processes' records, in rank order; the list's nodes hold their ranks.
    std::vector<TProcessRecord> FPCL;
    // The busiest processes' indexes and the CPU chart's newest point of the tick, reused.
    std::vector<std::uint32_t> FTopIndexes;
    TCpuChartPoint FChartPoint;
    // The per-processor figures of the tick, reused.
    std::vector<TCPURecord> FCPURecords;
    std::wstring FCurrentUser;
    std::unique_ptr<TDiskTemperatureReader> FTemperature;
    std::unique_ptr<TDiskSpaceReader> FDiskSpace;
    // The system figures of the last process-monitor tick.
    TSystemPerformance FPerformance;
    // The watched disk ("C:") and its root ("C:\\").
    std::wstring FWatchedDrive, FWatchedRoot;
    // Temperature ticks since the watched drive last gave a temperature.
    unsigned FSilentTicks = 0;
    // The page-file wheel shows the page file (cbPFCC's item 1) rather than the commit charge: kept from the
    // combo when the page shows and on each change, as asking the combo each tick is a message through its
    // subclass chain (about 100 us under Wine).
    bool FShowPageFile = false;
    bool FPCListFilled = false;
    bool FPCListStale = false;
    bool FShown = false;
};

} // namespace vantora
