/*
 * Builds and runs the Performance page. The constructor's initializer list creates the whole
 * control tree, and the Create* steps then configure the indicators, the info panels, the memory
 * bar, the CPU sub-cards, the advanced gauges, the max-CPU list and the CPU chart. Shown and
 * Hidden switch FShown, the disk-temperature timer, the memory-cleanup action and this page's
 * items in the shared header menu. Each tick, AddChartPoint pushes one value per series onto the
 * CPU chart. The list is rebuilt through RefreshPCListIfStale only while the usage card shows.
 * RebuildList copies the busiest records into FPCL and restores focus, selection and scroll by
 * process identity.
 */
#include "app/performance/PerformancePage.h"
#include <algorithm>
#include "app/main/MainWindow.h"
#include "app/main/ProcessWindows.h"
#include "app/performance/PageCounterSet.h"
#include "core/processlist/MaxCpuList.h"
#include "core/processlist/ProcessTextColor.h"
#include "platform/performance/SystemValues.h"
#include "platform/process/Token.h"
#include "platform/text/UserLocale.h"
#include "ui/paint/Theme.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

namespace {

// Colours of the CPU chart's series: total, ranks 1 to 5, the rest when stacked.
constexpr COLORREF kChartColors[7] = {RGB(0xFF, 0xFF, 0x00), RGB(0x00, 0x6A, 0x35), RGB(0x00, 0x80, 0x40),
                                      RGB(0x00, 0x9B, 0x4E), RGB(0x00, 0xC1, 0x61), RGB(0x00, 0xEA, 0x75),
                                      RGB(0x9D, 0xFF, 0xCE)};
// The series that carries the hover labels and is never drawn.
constexpr std::size_t kPhantomSeries = 7;

// The shared background of the four indicators and the six advanced gauges.
constexpr COLORREF kMeterBack = RGB(0x14, 0x14, 0x14);
// The memory chart's series and the memory indicator share this colour.
constexpr COLORREF kMemoryBlue = RGB(0x55, 0x8E, 0xD5);
// Indexed like kIndicatorCaptions. Index 2 is the GPU indicator, whose panel is hidden when no GPU
// counters exist.
constexpr COLORREF kIndicatorColors[4] = {RGB(0x00, 0xFF, 0x00), kMemoryBlue, RGB(0xA6, 0xCA, 0xF0),
                                          RGB(0xFF, 0x80, 0x00)};
const wchar_t* const kIndicatorCaptions[4] = {L"CPU Usage", L"Memory", L"GPU", L"CPU Clock"};
// Indexed by the cc card constants, which are also the tab indexes that CreateCPUCards gives each
// tab.
const wchar_t* const kCPUCardCaptions[ccCount] = {L"CPU Thread Usage", L"CPU Usage", L"Core Speed",
                                                  L"Advanced"};
// Tabs are named "ob" followed by these. The cards in the initializer list are added under the
// same names, in the same order.
const wchar_t* const kCPUCardNames[ccCount] = {L"tsCPUU", L"tsCPUUsage", L"tsCPUF", L"tsCPUAdv"};

// What each part of the memory composition is.
constexpr wchar_t kHwRsvdHint[] = L"Memory that is reserved for use by the BIOS and some drivers for other "
                                  L"peripherals.";
constexpr wchar_t kInUseHint[] = L"Memory that is used by processes, drivers or the operating system.";
constexpr wchar_t kModifiedHint[] =
    L"Memory whose contents must be written to disk before it can be used for "
    L"another purpose.";
constexpr wchar_t kStandbyHint[] = L"Memory that contains cached data and code that is not actively in use.";
constexpr wchar_t kFreeHint[] = L"Memory that does not contain any valuable data and that will be used first "
                                L"when processes, drivers or the operating system need more memory.";
constexpr wchar_t kCachedHint[] = L"Standby and modified memory: cached data and code.";
constexpr wchar_t kAvailableHint[] = L"Memory that is immediately available for use by processes, drivers or "
                                     L"the operating system (standby and free memory).";
// The processor-state and kernel-time gauges and the delta figures, in the words of their counters.
constexpr wchar_t kC1Hint[] = L"% C1 Time is the percentage of time the processor spends in the C1 low-power "
                              L"idle state.";
constexpr wchar_t kC2Hint[] = L"% C2 Time is the percentage of time the processor spends in the C2 low-power "
                              L"idle state.";
constexpr wchar_t kC3Hint[] = L"% C3 Time is the percentage of time the processor spends in the C3 low-power "
                              L"idle state.";
constexpr wchar_t kDPCHint[] = L"% DPC Time is the percentage of time that the processor spent receiving and "
                               L"servicing deferred procedure calls (DPCs).";
constexpr wchar_t kIntHint[] = L"% Interrupt Time is the time the processor spends receiving and servicing "
                               L"hardware interrupts during sample intervals.";
constexpr wchar_t kPrivHint[] =
    L"% Privileged Time is the percentage of elapsed time that the process threads "
    L"spent executing code in privileged mode.";
constexpr wchar_t kCSHint[] = L"Context Switches/sec is the combined rate at which all processors on the "
                              L"computer are switched from one thread to another.";
constexpr wchar_t kSCHint[] = L"System Calls/sec is the combined rate of calls to operating system service "
                              L"routines by all processes running on the computer.";
constexpr wchar_t kIntDeltaHint[] = L"Interrupts/sec is the average rate, in incidents per second, at which "
                                    L"the processor received and serviced hardware interrupts.";
constexpr wchar_t kDPCDeltaHint[] =
    L"DPCs Queued/sec is the average rate, in incidents per second, at which "
    L"deferred procedure calls (DPCs) were added to the processor's DPC queue.";

// A one-line label at the top of its panel.
TControlArgs Line(const wchar_t* AName, const wchar_t* ACaption = L"", int AHeight = 16) {
    // Only caption, height, top alignment and name are set; top alignment gives the label its
    // parent's width.
    return {.Caption = ACaption, .Height = AHeight, .Align = TAlign::alTop, .Name = AName};
}

// The gauge's text is set by its caller (see CreateAdvanced), so the progress is kept out of it.
// The font colour is fixed white against the dark back.
void SetupMeterGauge(TGaugeEx& AGauge, COLORREF AFore) {
    AGauge.SetForeColor(AFore);
    AGauge.SetBackColor(kMeterBack);
    AGauge.SetProgressInText(false);
    AGauge.SetFixedFontColor(true);
    AGauge.SetFontColor(RGB(0xFF, 0xFF, 0xFF));
}

} // namespace

// Members are built in declaration order, and most receive a parent member's address. Each parent
// must therefore be declared before its children, or a child would be given an unbuilt parent.
TPerformancePage::TPerformancePage(Twnd_kq_Main& AMain)
    : TMainPage(AMain, mpPerf, {.Ticks = ptProcesses | ptCounters}),
      pIndicators(&Card(), {.Width = 264, .Align = TAlign::alLeft, .Name = L"pIndicators"}),
      pInfo(&Card(), {.Width = 250, .Align = TAlign::alRight, .Name = L"pInfo"}),
      pDisk(&pInfo, {.Height = 112, .Align = TAlign::alTop, .Name = L"pDisk"}),
      cbDisk(&pDisk, {.Height = 23, .Align = TAlign::alTop, .Name = L"cbDisk"}),
      DiskWheel(&pDisk, {.Width = 86, .Align = TAlign::alLeft, .Name = L"DiskWheel"}),
      lDiskTotal(&pDisk, Line(L"lDiskTotal", L"Total: ")),
      lDiskAvailable(&pDisk, Line(L"lDiskAvailable", L"Available: ")), lDiskTemp(&pDisk, Line(L"lDiskTemp")),
      pPF(&pInfo, {.Height = 112, .Align = TAlign::alTop, .Name = L"pPF"}),
      cbPFCC(&pPF, {.Height = 23, .Align = TAlign::alTop, .Name = L"cbPFCC"}),
      PFWheel(&pPF, {.Width = 86, .Align = TAlign::alLeft, .Name = L"PFWheel"}),
      lPFFirst(&pPF, Line(L"lPFFirst")), lPFSecond(&pPF, Line(L"lPFSecond")),
      pObjects(&pInfo, {.Align = TAlign::alClient, .Name = L"pObjects"}),
      lThreads(&pObjects, Line(L"lThreads", L"Threads: ")),
      lProcesses(&pObjects, Line(L"lProcesses", L"Processes: ")),
      lHandles(&pObjects, Line(L"lHandles", L"Handles: ")),
      lPagedPool(&pObjects, Line(L"lPagedPool", L"Paged pool: ")),
      lNonPagedPool(&pObjects, Line(L"lNonPagedPool", L"Non-paged pool: ")),
      lMutexes(&pObjects, Line(L"lMutexes", L"Mutexes: <n/a>")),
      lSemaphores(&pObjects, Line(L"lSemaphores", L"Semaphores: <n/a>")),
      lEvents(&pObjects, Line(L"lEvents", L"Events: <n/a>")),
      lSections(&pObjects, Line(L"lSections", L"Sections: <n/a>")),
      pMemory(&Card(), {.Height = 190, .Align = TAlign::alBottom, .Name = L"pMemory"}),
      lMemChart(&pMemory, Line(L"lMemChart", L"Memory Utilization")),
      pMemBar(&pMemory, {.Height = 22, .Align = TAlign::alTop, .Name = L"pMemBar"}),
      pMemLabels(&pMemory, {.Height = 34, .Align = TAlign::alTop, .Name = L"pMemLabels"}),
      lHwRsvd(&pMemLabels,
              {.Caption = L"Hw Resvd\r\n0 MB", .Width = 96, .Align = TAlign::alLeft, .Name = L"lHwRsvd"}),
      lInUse(&pMemLabels,
             {.Caption = L"In Use\r\n0 MB", .Width = 96, .Align = TAlign::alLeft, .Name = L"lInUse"}),
      lModified(&pMemLabels,
                {.Caption = L"Modified\r\n0 MB", .Width = 96, .Align = TAlign::alLeft, .Name = L"lModified"}),
      lStandby(&pMemLabels,
               {.Caption = L"Standby\r\n0 MB", .Width = 96, .Align = TAlign::alLeft, .Name = L"lStandby"}),
      lFree(&pMemLabels,
            {.Caption = L"Free\r\n0 MB", .Width = 96, .Align = TAlign::alLeft, .Name = L"lFree"}),
      lCached(&pMemLabels,
              {.Caption = L"Cached: ", .Width = 130, .Align = TAlign::alLeft, .Name = L"lCached"}),
      lAvailable(&pMemLabels,
                 {.Caption = L"Available: ", .Width = 140, .Align = TAlign::alLeft, .Name = L"lAvailable"}),
      MemChart(&pMemory, {.Align = TAlign::alClient, .Name = L"MemChart"}),
      pCPU(&Card(), {.Align = TAlign::alClient, .Name = L"pCPU"}),
      obCPUTabs(&pCPU, {.Height = 26, .Align = TAlign::alTop, .Name = L"obCPUTabs"}),
      pcCPU(&pCPU, {.Align = TAlign::alClient, .Name = L"pcCPU"}),
      gpCPUU(&pcCPU.AddCard(L"tsCPUU"), {.Align = TAlign::alClient, .Name = L"gpCPUU"}),
      pCPUUsage(&pcCPU.AddCard(L"tsCPUUsage"), {.Align = TAlign::alClient, .Name = L"pCPUUsage"}),
      pPCList(&pCPUUsage, {.Width = 300, .Height = 600, .Align = TAlign::alRight, .Name = L"pPCList"}),
      pPCTop(&pPCList, {.Width = 300, .Height = 30, .Align = TAlign::alTop, .Name = L"pPCTop"}),
      bPMCPerf(&pPCTop, {.Caption = L"Process memory cleanup",
                         .Width = 140,
                         .Align = TAlign::alRight,
                         .Name = L"bPMCPerf"}),
      lPCList(&pPCTop, {.Caption = L"Max CPU processes (10)", .Align = TAlign::alClient, .Name = L"lPCList"}),
      PCList(&pPCList, {.Align = TAlign::alClient, .Name = L"PCList"}),
      splPCList(&pCPUUsage, {.Width = 4, .Align = TAlign::alRight, .Name = L"splPCList"}),
      lCPUChart(&pCPUUsage, Line(L"lCPUChart")),
      CPUPUChart(&pCPUUsage, {.Align = TAlign::alClient, .Name = L"CPUPUChart"}),
      gpCPUF(&pcCPU.AddCard(L"tsCPUF"), {.Align = TAlign::alClient, .Name = L"gpCPUF"}),
      pAdvGauges(&pcCPU.AddCard(L"tsCPUAdv"), {.Height = 170, .Align = TAlign::alTop, .Name = L"pAdvGauges"}),
      C1Gauge(&pAdvGauges, {.Height = 16, .Align = TAlign::alTop, .Name = L"C1Gauge"}),
      C2Gauge(&pAdvGauges, {.Height = 16, .Align = TAlign::alTop, .Name = L"C2Gauge"}),
      C3Gauge(&pAdvGauges, {.Height = 16, .Align = TAlign::alTop, .Name = L"C3Gauge"}),
      DPCGauge(&pAdvGauges, {.Height = 16, .Align = TAlign::alTop, .Name = L"DPCGauge"}),
      IntGauge(&pAdvGauges, {.Height = 16, .Align = TAlign::alTop, .Name = L"IntGauge"}),
      PrivGauge(&pAdvGauges, {.Height = 16, .Align = TAlign::alTop, .Name = L"PrivGauge"}),
      pDeltas(&pAdvGauges, {.Align = TAlign::alClient, .Name = L"pDeltas"}),
      lCSDelta(&pDeltas, Line(L"lCSDelta", L"Context switches delta: ")),
      lSCDelta(&pDeltas, Line(L"lSCDelta", L"System calls delta: ")),
      lIntDelta(&pDeltas, Line(L"lIntDelta", L"Interrupts delta: ")),
      lDPCDelta(&pDeltas, Line(L"lDPCDelta", L"DPCs delta: ")),
      CPUCChart(&pcCPU.Card(ccAdvanced), {.Height = 160, .Align = TAlign::alTop, .Name = L"CPUCChart"}),
      CPUMChart(&pcCPU.Card(ccAdvanced), {.Align = TAlign::alClient, .Name = L"CPUMChart"}), FActions(&AMain),
      DiskTempTimer(1000) {
    // Read once. OnAfterCellPaint uses it to choose each row's text colour.
    FCurrentUser = CurrentUserName();
    // The action only forwards to OnMemoryCleanup and does nothing while that is unset. It stays
    // invisible until the page shows.
    acPMCPerf = &FActions.Add(L"Process memory cleanup", [this] {
        if (OnMemoryCleanup) OnMemoryCleanup();
    });
    acPMCPerf->SetName(L"acPMCPerf");
    acPMCPerf->SetVisible(false);
    bPMCPerf.SetAction(acPMCPerf);
    AMain.AddActionList(&FActions);
    // Decided once, before CreateIndicators reads it. Without a counter monitor the GPU indicator
    // stays hidden.
    FGPUExists = AMain.CounterMonitor() && GpuCountersExist(*AMain.CounterMonitor());

    CreateIndicators();
    CreateInfo();
    CreateMemory();
    CreateCPUCards();
    CreateAdvanced();
    CreateColumns();
    CreateChart();
    WirePCList();
    // This text shows until the first RebuildList, which clears it.
    PCList.SetEmptyText(kRefreshingText);
    AMain.AttachList(PCList, {.LayoutCommands = true});
    // The choice of the list's name column joins the window's header menu, for this page only.
    TPopupMenu& header = AMain.FListBehaviours.HeaderMenu;
    // The separator and the two name items join the window's shared header menu. Shown and Hidden
    // toggle them so that other pages never see them.
    miPCSeparator = &header.AddSeparator();
    pmPCFileDesc = &header.Add(L"File Description", [this] { SetPCListNames(true); });
    pmPCFileDesc->SetName(L"pmPCFileDesc");
    pmPCFileDesc->SetOwner(&AMain);
    // File Description is the default. Only its Checked state is registered with the layout, and
    // RebuildList sets the process-name item to the opposite.
    pmPCFileDesc->SetChecked(true);
    pmPCProcName = &header.Add(L"Process name", [this] { SetPCListNames(false); });
    AMain.RegisterComponent(*pmPCFileDesc, {L"Checked"});
    // FCPURecords is sized to the count the grid actually built, gpCPUU.Count(), not to the count
    // asked for.
    BuildCPUMonitors(AMain.FCPUCount);
    // Both readers must exist before FillDiskCombo. It runs WatchedDiskChanged, which may call
    // FDiskSpace->Request.
    FTemperature = std::make_unique<TDiskTemperatureReader>(CreateSmartTemperatureSource());
    FDiskSpace = std::make_unique<TDiskSpaceReader>();
    DiskTempTimer.OnTimer = [this] { DiskTempTimerTick(); };
    FillDiskCombo();
    // The page starts hidden: timer off, cleanup action and header items invisible, FShown false.
    Hidden();
}

TPerformancePage::~TPerformancePage() {
    // Stops the timer whose callback calls into this page, so that callback does not run while the
    // page is destroyed.
    DiskTempTimer.SetEnabled(false);
}

// Four equal columns are made, each numbered 1 to 4 in its names. Each has a caption at the top, a
// value at the bottom and the meter filling the rest.
void TPerformancePage::CreateIndicators() {
    for (std::size_t i = 0; i < 4; ++i) {
        const std::wstring n = std::to_wstring(i + 1);
        pInd[i] = std::make_unique<TPanel>(
            &pIndicators, TControlArgs{.Width = 66, .Align = TAlign::alLeft, .Name = L"pInd" + n});
        lIndCaption[i] =
            std::make_unique<TLabel>(pInd[i].get(), TControlArgs{.Caption = kIndicatorCaptions[i],
                                                                 .Height = 16,
                                                                 .Align = TAlign::alTop,
                                                                 .Name = L"lIndCaption" + n});
        lIndValue[i] = std::make_unique<TLabel>(
            pInd[i].get(), TControlArgs{.Height = 18, .Align = TAlign::alBottom, .Name = L"lIndValue" + n});
        Indicators[i] = std::make_unique<TIndicator>(
            pInd[i].get(),
            TControlArgs{.Width = 32, .Height = 128, .Align = TAlign::alClient, .Name = L"Indicator" + n});
        Indicators[i]->SetBackground(kMeterBack);
        Indicators[i]->SetForeground(kIndicatorColors[i]);
    }
    // The GPU indicator only where the GPU page exists.
    pInd[2]->SetVisible(FGPUExists);
}

void TPerformancePage::CreateInfo() {
    cbPFCC.AddItem(L"Commit Charge");
    cbPFCC.AddItem(L"Page File");
    // Commit Charge is the default. The registered ItemIndex may later restore Page File from the
    // layout, which is why Shown reads the index again.
    cbPFCC.SetItemIndex(0);
    FMain.RegisterComponent(cbPFCC, {L"ItemIndex"});
    for (TProgressWheel* wheel : {&DiskWheel, &PFWheel}) {
        wheel->SetColorDoneMin(RGB(0x00, 0x80, 0x00));
        wheel->SetColorDoneMax(RGB(0xFF, 0x80, 0x00));
        wheel->SetGradientMode(TGradientMode::gmPosition);
        wheel->SetInnerSize(70);
    }
    // The old disk's temperature text is cleared at once, since a temperature for the new drive
    // comes only from a later timer tick.
    cbDisk.OnChange = [this] {
        WatchedDiskChanged();
        StoreWatchedDisk();
        lDiskTemp.ShowText(L"");
    };
    // Index 1 is Page File. FShowPageFile chooses which figure the wheel shows.
    cbPFCC.OnChange = [this] {
        FShowPageFile = cbPFCC.ItemIndex() == 1;
        StoreWatchedDisk();
    };
}

void TPerformancePage::CreateMemory() {
    MemChart.AddSeries({.Title = L"Mem", .Color = kMemoryBlue});
    MemChart.SetFixedMax(100);
    MemChart.HintWindow = &FHint;
    // Shows the hovered point rounded to a whole percent: 63.4 gives "63%".
    MemChart.OnHintText = [this](std::size_t AIndex) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%1.0f%%", MemChart.Value(0, AIndex));
        return std::wstring(text);
    };
    // Installed memory must be set before the reserved caption below, and before any
    // SetComposition, since the bar's layout divides by it.
    pMemBar.SetInstalled(TSystemValues::InstalledMemory());
    // The hardware-reserved part: what the system does not see of the installed memory.
    lHwRsvd.SetCaption(MemoryCaption(L"Hw Rsvd", pMemBar.Installed() - TSystemValues::TotalPhysMemory()));
    const std::pair<TLabel*, const wchar_t*> explained[] = {
        {&lHwRsvd, kHwRsvdHint},      {&lInUse, kInUseHint}, {&lModified, kModifiedHint},
        {&lStandby, kStandbyHint},    {&lFree, kFreeHint},   {&lCached, kCachedHint},
        {&lAvailable, kAvailableHint}};
    for (auto [label, text] : explained)
        ExplainOnClick(*label, text);
    // A click on a bar segment opens the same box that the matching label opens.
    pMemBar.OnSegmentClick = [](const wchar_t* AHint) { InfoBox(AHint, L"Information"); };
    // The hints must follow the bar's segment order: in use, modified, standby, free.
    pMemBar.SetHints(kInUseHint, kModifiedHint, kStandbyHint, kFreeHint);
}

void TPerformancePage::CreateCPUCards() {
    for (int i = 0; i < ccCount; ++i) {
        auto tab = std::make_unique<TOmniBar>(&obCPUTabs,
                                              TControlArgs{.Caption = kCPUCardCaptions[i],
                                                           .Width = 110,
                                                           .Align = TAlign::alLeft,
                                                           .Name = std::wstring(L"ob") + kCPUCardNames[i]});
        // The tab's index is i, which SelectCPUCard and OnCardChange match against TabIndex.
        tab->MakeTab(2, i, [this, i] { SelectCPUCard(i); });
        FCPUTabs.push_back(std::move(tab));
    }
    // "Core Speed" stays empty and its tab hidden; "Advanced" needs the counter monitor.
    FCPUTabs[ccCoreSpeed]->SetVisible(false);
    FCPUTabs[ccAdvanced]->SetVisible(FMain.CounterMonitor() != nullptr);
    pcCPU.OnCardChange = [this](int, int) {
        // A card whose tab is hidden (restored from a layout saved with the counter library present, say)
        // gives way to the default one.
        const int active = pcCPU.ActiveCard();
        // For example, a layout restoring ccAdvanced when there is no counter monitor finds that
        // tab hidden, so ccThreadUsage is activated instead.
        if (active != ccThreadUsage && (active < 0 || active >= ccCount || !FCPUTabs[active]->Visible())) {
            pcCPU.SetActiveCard(ccThreadUsage);
            return;
        }
        for (auto& tab : FCPUTabs)
            if (tab->TabIndex == active) tab->SetSelected(true);
        // Switching to the usage card rebuilds a list that went stale while another card showed.
        RefreshPCListIfStale();
    };
    // The default card is set before the layout is registered. A restored ActiveCard then passes
    // through OnCardChange's check.
    SelectCPUCard(ccThreadUsage);
    // The sub-card shown and the list's width (the splitter's place) are kept by the layout.
    FMain.RegisterComponent(pcCPU, {L"ActiveCard"});
    FMain.RegisterComponent(pPCList, {L"Width"});
}

void TPerformancePage::CreateAdvanced() {
    // Each gauge's colour equals the colour of its series in CPUCChart or CPUMChart below, so a
    // gauge and its line match.
    const std::pair<TGaugeEx*, COLORREF> gauges[] = {
        {&C1Gauge, RGB(0x00, 0xFF, 0xFF)},  {&C2Gauge, RGB(0x00, 0xDC, 0xDC)},
        {&C3Gauge, RGB(0x00, 0xA0, 0xA0)},  {&DPCGauge, RGB(0x00, 0xFF, 0x00)},
        {&IntGauge, RGB(0x00, 0xBE, 0x00)}, {&PrivGauge, RGB(0x00, 0x80, 0x00)}};
    for (auto [gauge, colour] : gauges)
        SetupMeterGauge(*gauge, colour);
    // Placeholder texts until the first counter tick.
    C1Gauge.SetText(L"C1: 0.00%");
    C2Gauge.SetText(L"C2: 0.00%");
    C3Gauge.SetText(L"C3: 0.00%");
    DPCGauge.SetText(L"DPC: 0.00%");
    IntGauge.SetText(L"Interrupt: 0.00%");
    PrivGauge.SetText(L"Privileged: 0.00%");
    const std::pair<TGaugeEx*, const wchar_t*> explainedGauges[] = {
        {&C1Gauge, kC1Hint},   {&C2Gauge, kC2Hint},   {&C3Gauge, kC3Hint},
        {&DPCGauge, kDPCHint}, {&IntGauge, kIntHint}, {&PrivGauge, kPrivHint}};
    for (auto [gauge, text] : explainedGauges)
        ExplainOnClick(*gauge, text);
    const std::pair<TLabel*, const wchar_t*> explainedDeltas[] = {
        {&lCSDelta, kCSHint}, {&lSCDelta, kSCHint}, {&lIntDelta, kIntDeltaHint}, {&lDPCDelta, kDPCDeltaHint}};
    for (auto [label, text] : explainedDeltas)
        ExplainOnClick(*label, text);

    CPUCChart.AddSeries({.Title = L"C1", .Color = RGB(0x00, 0xFF, 0xFF)});
    CPUCChart.AddSeries({.Title = L"C2", .Color = RGB(0x00, 0xDC, 0xDC)});
    CPUCChart.AddSeries({.Title = L"C3", .Color = RGB(0x00, 0xA0, 0xA0)});
    CPUMChart.AddSeries({.Title = L"DPC", .Color = RGB(0x00, 0xFF, 0x00)});
    CPUMChart.AddSeries({.Title = L"Interrupt", .Color = RGB(0x00, 0xBE, 0x00)});
    CPUMChart.AddSeries({.Title = L"Privileged", .Color = RGB(0x00, 0x80, 0x00)});
    // Both charts are fixed to 0–100. The hover hint lists every series at that point to two
    // decimals, one per line, for example "C1: 12.50%\r\nC2: 3.00%\r\nC3: 0.00%".
    for (TAreaChart* chart : {&CPUCChart, &CPUMChart}) {
        chart->SetFixedMax(100);
        chart->HintWindow = &FHint;
        chart->OnHintText = [chart](std::size_t AIndex) {
            std::wstring text;
            wchar_t line[64];
            for (std::size_t s = 0; s < chart->SeriesCount(); ++s) {
                std::swprintf(line, 64, L"%ls: %1.2f%%", chart->SeriesTitle(s).c_str(),
                              chart->Value(s, AIndex));
                if (s) text += L"\r\n";
                text += line;
            }
            return text;
        };
    }
}

// Only the pointer AText is kept, by the hint and by the click handler. It must outlive the
// control, as the namespace-level constant strings passed here do.
void TPerformancePage::ExplainOnClick(TLabel& ALabel, const wchar_t* AText) {
    ALabel.SetHint(AText);
    ALabel.OnClick = [AText] { InfoBox(AText, L"Information"); };
}

void TPerformancePage::ExplainOnClick(TGaugeEx& AGauge, const wchar_t* AText) {
    AGauge.SetHint(AText);
    AGauge.OnClick = [AText] { InfoBox(AText, L"Information"); };
}

// An out-of-range card is ignored. Every tab whose TabIndex matches is marked selected before the
// card is activated.
void TPerformancePage::SelectCPUCard(int ACard) {
    if (ACard < 0 || ACard >= ccCount) return;
    for (auto& tab : FCPUTabs)
        if (tab->TabIndex == ACard) tab->SetSelected(true);
    pcCPU.SetActiveCard(ACard);
}

void TPerformancePage::BuildCPUMonitors(std::uint32_t ACount) {
    gpCPUU.Build(ACount, &FHint);
    // One record per monitor actually built; any earlier records are discarded.
    FCPURecords.assign(gpCPUU.Count(), TCPURecord{});
}

void TPerformancePage::CreateColumns() {
    PCList.AddColumns(kMaxCpuColumns);
    PCList.MainColumn = mcName;
    PCList.Images = &FMain.ilSmall;
    PCList.ShowButtons = PCList.ShowTreeLines = false;
    // The rows stay in rank order, since a node's value is its rank; header clicks therefore do
    // not sort.
    PCList.SortOnHeaderClick = false;
}

void TPerformancePage::CreateChart() {
    // Series indexes matter elsewhere: 0 is the total, 1 to 5 are ranks, 6 is the stacked rest and
    // 7 is the phantom. AddChartPoint and ApplyStackedCPUChart address them by number.
    static const wchar_t* const titles[7] = {L"CPU", L"PU1", L"PU2", L"PU3", L"PU4", L"PU5", L"Stacked CPU"};
    for (std::size_t i = 0; i < 7; ++i)
        CPUPUChart.AddSeries({.Title = titles[i], .Color = kChartColors[i]});
    CPUPUChart.AddSeries({.Title = L"phantom", .Active = false, .Labels = true});
    CPUPUChart.SetFixedMax(100);
    CPUPUChart.HintWindow = &FHint;
    // The hover text is the label stored on the inactive phantom series at that point, which
    // AddChartPoint sets each tick.
    CPUPUChart.OnHintText = [this](std::size_t AIndex) { return CPUPUChart.Label(kPhantomSeries, AIndex); };
    pmStacked = &pmCPUChart.Add(L"Stacked", [this] {
        // The new state is the opposite of the item's current check. It is saved, then read back
        // by ApplyStackedCPUChart, which sets the check.
        const bool stacked = !pmStacked->Checked();
        if (TLayoutManagerValue* value = FMain.LayoutManager().StoredValue(L"StackedCPUChart")) {
            value->SetValue(stacked);
            value->Save();
        }
        ApplyStackedCPUChart();
    });
    CPUPUChart.PopupMenu = &pmCPUChart;
    // Applied once here; PreferencesChanged applies it again after the options change.
    ApplyStackedCPUChart();
}

void TPerformancePage::ApplyStackedCPUChart() {
    // Stacked: the five busiest processes and the rest add up to the total, which is then not drawn.
    const bool stacked = FMain.Setting(L"StackedCPUChart", false);
    CPUPUChart.BeginUpdate();
    CPUPUChart.SetStacked(stacked);
    // Stacked, the total (series 0) is hidden and the rest (series 6) shown; unstacked, the
    // reverse. BeginUpdate and EndUpdate group the three changes.
    CPUPUChart.SetSeriesVisible(0, !stacked);
    CPUPUChart.SetSeriesVisible(6, stacked);
    CPUPUChart.EndUpdate();
    // Guards a call made before CreateChart has created the menu item.
    if (pmStacked) pmStacked->SetChecked(stacked);
}

// A node's value is an index into FPCL. An invalid node, or an index past FPCL's end, gives
// nullptr, and every list callback checks for it.
const TProcessRecord* TPerformancePage::RecordOf(int ANode) const {
    if (!PCList.Nodes().Valid(ANode)) return nullptr;
    const std::uint32_t i = PCList.Nodes().Value(ANode);
    return i < FPCL.size() ? &FPCL[i] : nullptr;
}

void TPerformancePage::WirePCList() {
    PCList.OnGetText = [this](int ANode, int AColumn) {
        const TProcessRecord* r = RecordOf(ANode);
        return r ? MaxCpuColumnText(*r, AColumn, pmPCFileDesc->Checked(), UserLocale()) : std::wstring();
    };
    // A node's value is its rank, because FPCL is filled in ATop order. Ranks below kChartedRanks
    // take their chart series' colour (rank + 1), so each row matches its line. The busiest row's
    // text is yellow unless it is selected.
    PCList.OnGetCellStyle = [this](int ANode, int AColumn, TCellStyle& AStyle) {
        if (AColumn != mcCPU) return;
        const std::uint32_t rank = PCList.Nodes().Value(ANode);
        if (rank < kChartedRanks) AStyle.Background = kChartColors[rank + 1];
        if (rank == 0 && !PCList.Nodes().Selected(ANode)) AStyle.Text = RGB(0xFF, 0xFF, 0x00);
    };
    // The reputation cell is drawn after the default paint, in the same text colour the row's
    // other cells would use.
    PCList.OnAfterCellPaint = [this](HDC ADC, int ANode, int AColumn, const RECT& ACell) {
        if (AColumn != mcVirusTotal) return;
        const TProcessRecord* r = RecordOf(ANode);
        if (!r) return;
        const TThemePalette& palette = TTheme::Instance().Palette();
        const TColorRef text = ProcessRowTextColor(*r, PCList.Nodes().Selected(ANode), FCurrentUser,
                                                   palette.Dark, palette.WindowText, palette.SelectionText);
        FMain.Reputation().PaintCell(ADC, ACell, r->SHA1, static_cast<COLORREF>(text));
    };
    PCList.OnGetImageIndex = [this](int ANode) {
        const TProcessRecord* r = RecordOf(ANode);
        return r ? r->_ImageIndex : -1;
    };
    PCList.OnDblClick = [this](int ANode) {
        if (const TProcessRecord* r = RecordOf(ANode))
            ShowProcessMonitor(&FMain, *r, FMain.ServiceMonitor(), FMain.ConnectionMonitor());
    };
}

// The two items behave as a pair, one checked at a time. Changed makes the list ask OnGetText
// again, so the name column switches.
void TPerformancePage::SetPCListNames(bool AFileDescription) {
    pmPCFileDesc->SetChecked(AFileDescription);
    pmPCProcName->SetChecked(!AFileDescription);
    PCList.Changed();
}

// The list counts as visible only while the page shows and the usage card is active.
bool TPerformancePage::PCListShows() const {
    return FShown && pcCPU.ActiveCard() == ccUsage;
}

// The flag is cleared only when a rebuild is possible. With no process list copy available,
// nothing is rebuilt until the next stale mark.
void TPerformancePage::RefreshPCListIfStale() {
    if (!FPCListStale || !PCListShows()) return;
    FPCListStale = false;
    if (const TProcessListCopy& copy = FMain.ProcessList()) {
        TopCpuIndexes(*copy, FTopIndexes);
        RebuildList(*copy, FTopIndexes);
    }
}

void TPerformancePage::Shown() {
    FShown = true;
    // The layout may have chosen the wheel's figure since the page last showed.
    FShowPageFile = cbPFCC.ItemIndex() == 1;
    // The temperature shows on this page only: its timer runs while the page shows.
    DiskTempTimer.SetEnabled(true);
    // The space is asked at once, so the first disk update after showing finds an answer waiting.
    if (!FWatchedRoot.empty()) FDiskSpace->Request(FWatchedRoot);
    RefreshPCListIfStale();
    acPMCPerf->SetVisible(true);
    for (TMenuItem* item : {miPCSeparator, pmPCFileDesc, pmPCProcName})
        item->SetVisible(true);
}

void TPerformancePage::Hidden() {
    FShown = false;
    // A hint shown over a chart would stay over the next page: the mouse never leaves a hidden chart.
    for (TAreaChart* chart : {&MemChart, &CPUPUChart, &CPUCChart, &CPUMChart})
        chart->WithdrawHint();
    // The thread-usage grid keeps its own hint, withdrawn for the same reason as the charts'.
    gpCPUU.WithdrawHint();
    DiskTempTimer.SetEnabled(false);
    acPMCPerf->SetVisible(false);
    for (TMenuItem* item : {miPCSeparator, pmPCFileDesc, pmPCProcName})
        item->SetVisible(false);
}

// Focus and selection are remembered by process identity, not by row. A process moving from rank 3
// to rank 1 keeps its focus and selection.
void TPerformancePage::RebuildList(const std::vector<TProcessRecord>& AList,
                                   const std::vector<std::uint32_t>& ATop) {
    // 0 means nothing is focused; the check at 809 then never matches.
    std::uint64_t focused = 0;
    if (const TProcessRecord* r = RecordOf(PCList.FocusedNode())) focused = ProcessIdentity(*r);
    std::vector<std::uint64_t> selected;
    for (int node : PCList.Nodes().SelectedNodes())
        if (const TProcessRecord* r = RecordOf(node)) selected.push_back(ProcessIdentity(*r));
    const int topRow = PCList.Nodes().TopRow();
    // Only "File Description" is kept in the layout; its partner follows it once restored.
    pmPCProcName->SetChecked(!pmPCFileDesc->Checked());
    // Assigned over the copies of the last tick: their texts and lists keep their storage, so a steady list
    // of busiest processes is copied without allocating.
    FPCL.resize(ATop.size());
    for (std::size_t i = 0; i < ATop.size(); ++i)
        FPCL[i] = AList[ATop[i]];

    PCList.BeginUpdate();
    PCList.BeginRebuild();
    TTreeNodes& nodes = PCList.Nodes();
    int target = kNoNode;
    // Each node's value i is both its index into FPCL and its rank.
    for (std::uint32_t i = 0; i < FPCL.size(); ++i) {
        const int node = PCList.AddNode(kNoNode, i);
        const std::uint64_t identity = ProcessIdentity(FPCL[i]);
        if (focused && identity == focused) target = node;
        if (std::find(selected.begin(), selected.end(), identity) != selected.end())
            nodes.SetSelected(node, true);
    }
    PCList.EndRebuild();
    if (target != kNoNode) {
        nodes.SetFocused(target);
        // If none of the old selection survived but the focused process did, that row becomes
        // selected.
        if (nodes.SelectedNodes().empty()) nodes.SetSelected(target, true);
    }
    // The old top row is restored, so a rebuild does not scroll the list.
    nodes.SetTopRow(topRow);
    // The "refreshing" text is cleared on the first fill only.
    if (!FPCListFilled) PCList.SetEmptyText(L"");
    FPCListFilled = true;
    PCList.EndUpdate();
}

void TPerformancePage::AddChartPoint(double ACPUUsage, const std::vector<TProcessRecord>& AList,
                                     const std::vector<std::uint32_t>& ATop) {
    // FChartPoint is filled in place and reused each tick. Series 0 to 6 and the phantom label are
    // all set before Shift advances the chart by one point.
    CpuChartPoint(FChartPoint, ACPUUsage, AList, ATop, UserLocale());
    const TCpuChartPoint& point = FChartPoint;
    CPUPUChart.BeginUpdate();
    CPUPUChart.SetLast(0, point.Total);
    for (std::size_t rank = 0; rank < kChartedRanks; ++rank)
        CPUPUChart.SetLast(rank + 1, point.Ranks[rank]);
    CPUPUChart.SetLast(6, point.Rest);
    CPUPUChart.SetLastLabel(kPhantomSeries, point.Label);
    CPUPUChart.Shift();
    CPUPUChart.EndUpdate();
}

void TPerformancePage::SetInventoryCaptions(const std::wstring& ACPU,
                                            const std::wstring& AMemoryComposition) {
    // An empty CPU text keeps the previous caption, while an empty composition text restores
    // "Memory Utilization".
    if (!ACPU.empty()) lCPUChart.SetCaption(ACPU);
    lMemChart.SetCaption(AMemoryComposition.empty() ? L"Memory Utilization" : AMemoryComposition);
}

} // namespace vantora
