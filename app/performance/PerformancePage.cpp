#include "app/performance/PerformancePage.h"
#include <algorithm>
#include "app/main/MainWindow.h"
#include "app/main/ProcessWindows.h"
#include "core/processlist/MaxCpuList.h"
#include "core/processlist/ProcessTextColor.h"
#include "platform/process/Token.h"
#include "platform/text/UserLocale.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// Colours of the CPU chart's series: total, ranks 1 to 5, the rest when stacked.
constexpr COLORREF kChartColors[7] = {RGB(0xFF, 0xFF, 0x00), RGB(0x00, 0x6A, 0x35), RGB(0x00, 0x80, 0x40),
                                      RGB(0x00, 0x9B, 0x4E), RGB(0x00, 0xC1, 0x61), RGB(0x00, 0xEA, 0x75),
                                      RGB(0x9D, 0xFF, 0xCE)};
// The series that carries the hover labels and is never drawn.
constexpr std::size_t kPhantomSeries = 7;

} // namespace

TPerformancePage::TPerformancePage(Twnd_kq_Main& AMain)
    : TMainPage(AMain, mpPerf, {.Ticks = ptProcesses}),
      pCPUUsage(&Card(), {.Width = 1000, .Height = 600, .Align = TAlign::alClient, .Name = L"pCPUUsage"}),
      pPCList(&pCPUUsage, {.Width = 420, .Height = 600, .Align = TAlign::alRight, .Name = L"pPCList"}),
      pPCTop(&pPCList, {.Width = 420, .Height = 30, .Align = TAlign::alTop, .Name = L"pPCTop"}),
      bPMCPerf(&pPCTop, {.Caption = L"Process memory cleanup",
                         .Width = 160,
                         .Align = TAlign::alRight,
                         .Name = L"bPMCPerf"}),
      lPCList(&pPCTop, {.Caption = L"Max CPU processes (10)", .Align = TAlign::alClient, .Name = L"lPCList"}),
      PCList(&pPCList, {.Align = TAlign::alClient, .Name = L"PCList"}),
      CPUPUChart(&pCPUUsage, {.Align = TAlign::alClient, .Name = L"CPUPUChart"}), FActions(&AMain) {
    FCurrentUser = CurrentUserName();
    acPMCPerf = &FActions.Add(L"Process memory cleanup", [this] {
        if (OnMemoryCleanup) OnMemoryCleanup();
    });
    acPMCPerf->SetName(L"acPMCPerf");
    acPMCPerf->SetVisible(false);
    bPMCPerf.SetAction(acPMCPerf);
    AMain.AddActionList(&FActions);

    CreateColumns();
    CreateChart();
    WirePCList();
    PCList.SetEmptyText(kRefreshingText);
    AMain.AttachList(PCList, {.LayoutCommands = true});
    // The choice of the list's name column joins the window's header menu, for this page only.
    TPopupMenu& header = AMain.FListBehaviours.HeaderMenu;
    miPCSeparator = &header.AddSeparator();
    pmPCFileDesc = &header.Add(L"File Description", [this] { SetPCListNames(true); });
    pmPCFileDesc->SetName(L"pmPCFileDesc");
    pmPCFileDesc->SetOwner(&AMain);
    pmPCFileDesc->SetChecked(true);
    pmPCProcName = &header.Add(L"Process name", [this] { SetPCListNames(false); });
    AMain.RegisterComponent(*pmPCFileDesc, {L"Checked"});
    Hidden();
}

void TPerformancePage::CreateColumns() {
    PCList.AddColumns(kMaxCpuColumns);
    PCList.MainColumn = mcName;
    PCList.Images = &FMain.ilSmall;
    PCList.ShowButtons = PCList.ShowTreeLines = false;
    PCList.SortOnHeaderClick = false;
}

void TPerformancePage::CreateChart() {
    static const wchar_t* const titles[7] = {L"CPU", L"PU1", L"PU2", L"PU3", L"PU4", L"PU5", L"Stacked CPU"};
    for (std::size_t i = 0; i < 7; ++i)
        CPUPUChart.AddSeries({.Title = titles[i], .Color = kChartColors[i]});
    CPUPUChart.AddSeries({.Title = L"phantom", .Active = false, .Labels = true});
    CPUPUChart.SetFixedMax(100);
    // Stacked: the five busiest processes and the rest add up to the total, which is then not drawn.
    const bool stacked = FMain.Setting(L"StackedCPUChart", false);
    CPUPUChart.SetStacked(stacked);
    CPUPUChart.SetSeriesVisible(0, !stacked);
    CPUPUChart.SetSeriesVisible(6, stacked);
    CPUPUChart.HintWindow = &FHint;
    CPUPUChart.OnHintText = [this](std::size_t AIndex) { return CPUPUChart.Label(kPhantomSeries, AIndex); };
}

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
    PCList.OnGetCellStyle = [this](int ANode, int AColumn, TCellStyle& AStyle) {
        if (AColumn != mcCPU) return;
        const std::uint32_t rank = PCList.Nodes().Value(ANode);
        if (rank < kChartedRanks) AStyle.Background = kChartColors[rank + 1];
        if (rank == 0 && !PCList.Nodes().Selected(ANode)) AStyle.Text = RGB(0xFF, 0xFF, 0x00);
    };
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

void TPerformancePage::SetPCListNames(bool AFileDescription) {
    pmPCFileDesc->SetChecked(AFileDescription);
    pmPCProcName->SetChecked(!AFileDescription);
    PCList.Changed();
}

void TPerformancePage::Shown() {
    acPMCPerf->SetVisible(true);
    for (TMenuItem* item : {miPCSeparator, pmPCFileDesc, pmPCProcName})
        item->SetVisible(true);
}

void TPerformancePage::Hidden() {
    acPMCPerf->SetVisible(false);
    for (TMenuItem* item : {miPCSeparator, pmPCFileDesc, pmPCProcName})
        item->SetVisible(false);
}

void TPerformancePage::ProcessTick(TSysProcMonThread& AMonitor) {
    const TProcessListCopy& copy = FMain.ProcessList();
    if (!copy) return;
    const std::vector<std::uint32_t> top = TopCpuIndexes(*copy);
    RebuildList(*copy, top);
    AddChartPoint(AMonitor.GetCPUUsage(), *copy, top);
}

void TPerformancePage::RebuildList(const std::vector<TProcessRecord>& AList,
                                   const std::vector<std::uint32_t>& ATop) {
    std::uint64_t focused = 0;
    if (const TProcessRecord* r = RecordOf(PCList.FocusedNode())) focused = ProcessIdentity(*r);
    std::vector<std::uint64_t> selected;
    for (int node : PCList.Nodes().SelectedNodes())
        if (const TProcessRecord* r = RecordOf(node)) selected.push_back(ProcessIdentity(*r));
    const int topRow = PCList.Nodes().TopRow();
    // Only "File Description" is kept in the layout; its partner follows it once restored.
    pmPCProcName->SetChecked(!pmPCFileDesc->Checked());
    FPCL.clear();
    for (std::uint32_t i : ATop)
        FPCL.push_back(AList[i]);

    PCList.BeginUpdate();
    PCList.BeginRebuild();
    TTreeNodes& nodes = PCList.Nodes();
    int target = kNoNode;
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
        if (nodes.SelectedNodes().empty()) nodes.SetSelected(target, true);
    }
    nodes.SetTopRow(topRow);
    if (!FPCListFilled) PCList.SetEmptyText(L"");
    FPCListFilled = true;
    PCList.EndUpdate();
}

void TPerformancePage::AddChartPoint(double ACPUUsage, const std::vector<TProcessRecord>& AList,
                                     const std::vector<std::uint32_t>& ATop) {
    const TCpuChartPoint point = CpuChartPoint(ACPUUsage, AList, ATop, UserLocale());
    CPUPUChart.BeginUpdate();
    CPUPUChart.SetLast(0, point.Total);
    for (std::size_t rank = 0; rank < kChartedRanks; ++rank)
        CPUPUChart.SetLast(rank + 1, point.Ranks[rank]);
    CPUPUChart.SetLast(6, point.Rest);
    CPUPUChart.SetLastLabel(kPhantomSeries, point.Label);
    CPUPUChart.Shift();
    CPUPUChart.EndUpdate();
}

} // namespace vantora
