/*
 * Drives the main window's Processes page: a tree or flat list of process records, an info strip
 * for the focused process, and the process commands in a popup menu and action list. On each
 * monitor tick ProcessTick applies the tree or list mode, rebuilds every node from the main
 * window's current process list, queues reputation lookups and updates the memory sums. Each node
 * stores an index into FList, so records are reached only through RecordOf and point into a list
 * that the next rebuild replaces. FocusChanged keeps command enabling, the info strip and the
 * priority checks in step with the focused row. Termination runs on FPool and reports errors back
 * through FSync.
 */
#include "app/processes/ProcessesPage.h"
#include <shellapi.h>
#include <algorithm>
#include <unordered_set>
#include "app/processes/AffinityDialog.h"
#include "app/processes/KillDialog.h"
#include "app/main/MainWindow.h"
#include "app/main/ProcessWindows.h"
#include "app/reputation/VTWindow.h"
#include "core/text/CaseFold.h"
#include "core/process/PriorityClass.h"
#include "core/processlist/ProcessColumns.h"
#include "core/processlist/ProcessFilter.h"
#include "core/processlist/ProcessTextColor.h"
#include "core/processlist/ProcessTree.h"
#include "core/files/ShellLinks.h"
#include "core/files/VersionInfo.h"
#include "engine/ProcessActions.h"
#include "engine/VirusTotalClient.h"
#include "platform/base/Elevation.h"
#include "platform/process/ProcessControl.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/base/ErrorText.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/performance/SystemValues.h"
#include "platform/process/Token.h"
#include "platform/text/UserLocale.h"
#include "ui/window/MessageBoxes.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// A plain cast that does no reordering of the colour channels.
COLORREF ToColorRef(TColorRef AColor) {
    return static_cast<COLORREF>(AColor);
}

// Sets a caption only when it changed: reading a window's text back costs a round trip to the window
// system, twice, on every tick.
// The process text of the kill dialog and the error box: "%s (%d)".
std::wstring ProcessText(const TProcessRecord& ARecord) {
    // For example "notepad.exe (1234)".
    return ARecord.Name + L" (" + std::to_wstring(ARecord.PID) + L")";
}

} // namespace

// ---- TProcessIconView

void TProcessIconView::SetImageIndex(int AIndex) {
    // An unchanged index causes no repaint.
    if (AIndex == FIndex) return;
    FIndex = AIndex;
    if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

void TProcessIconView::Paint(HDC ADC, const RECT&) {
    // -1, the value OnGetImageIndex gives for a missing record, draws nothing.
    if (FIndex < 0 || !Images) return;
    const RECT r = {0, 0, Width(), Height()};
    // Centres a 32-pixel image in the panel: at width 44 it is drawn at x = (44 - 32) / 2 = 6.
    Images->Draw(ADC, FIndex, (r.right - 32) / 2, (r.bottom - 32) / 2);
}

// ---- TProcessesPage

TProcessesPage::TProcessesPage(Twnd_kq_Main& AMain)
    : TMainPage(AMain, mpProc, {.HasFilter = true, .Ticks = ptProcesses}),
      cbProcFilter(&AMain.pFilter, {.Width = 150, .Height = 200, .Name = L"cbProcFilter"}),
      ProcTree(&Card(), {.Align = TAlign::alClient, .Name = L"ProcTree"}),
      pProcInfo(&Card(), {.Width = 1000, .Height = 44, .Align = TAlign::alBottom, .Name = L"pProcInfo"}),
      iProc(&pProcInfo, {.Width = 44, .Align = TAlign::alLeft, .Name = L"iProc"}),
      pSums(&pProcInfo, {.Width = 230, .Align = TAlign::alRight, .Name = L"pSums"}),
      lPPBSum(&pSums, {.Caption = L"Process private bytes sum:",
                       .Y = 2,
                       .Height = 20,
                       .Align = TAlign::alTop,
                       .Name = L"lPPBSum"}),
      lPWSSum(
          &pSums,
          {.Caption = L"Process working set sum:", .Height = 20, .Align = TAlign::alTop, .Name = L"lPWSSum"}),
      pPMC(&pProcInfo, {.Width = 170, .Align = TAlign::alRight, .Name = L"pPMC"}),
      bPMC(&pPMC, {.Caption = L"Process memory cleanup",
                   .X = 4,
                   .Y = 9,
                   .Width = 160,
                   .Height = 26,
                   .Name = L"bPMC"}),
      pProcText(&pProcInfo, {.Align = TAlign::alClient, .Name = L"pProcText"}),
      lProcDesc(&pProcText, {.Y = 2, .Height = 20, .Align = TAlign::alTop, .Name = L"lProcDesc"}),
      lProcCompany(&pProcText, {.Height = 20, .Align = TAlign::alTop, .Name = L"lProcCompany"}),
      FActions(&AMain) {
    // Compared with each record's user for row colours and for the logged-user filter.
    FCurrentUser = CurrentUserName();
    FTotalPhysical = static_cast<std::uint64_t>(TSystemValues::TotalPhysMemory());
    // The no-op deleter shares the main window's synchronizer without owning it, so pool tasks
    // never delete it. The main window must outlive any task still pending.
    FSync = std::shared_ptr<ISynchronizer>(AMain.Synchronizer(), [](ISynchronizer*) {});
    if (AMain.DebugMode()) FPool.SetThreadNamer(TTaskPool::NameCurrentThread);

    // Docked when the page is first shown (see Shown).
    cbProcFilter.SetVisible(false);
    // The item positions are the filter modes (pfLoggedUser, pfAllProcesses) that RebuildTree
    // reads back through ItemIndex.
    for (const wchar_t* item : kProcFilterItems)
        cbProcFilter.AddItem(item);
    // The filter starts at the user's own processes whenever the program offers to elevate itself.
    cbProcFilter.SetItemIndex(ElevationOffered(GetOSVersion() >= osVista, IsProgramElevated(), IsAdmin())
                                  ? pfLoggedUser
                                  : pfAllProcesses);

    CreateColumns();
    CreateCommands();
    WireTree();
    // This text stays until the first build that shows a row clears it.
    ProcTree.SetEmptyText(kRefreshingText);
    // Enter opens the monitor and Delete asks to terminate the focused process.
    AMain.AttachList(
        ProcTree,
        {.LayoutCommands = true, .OnEnter = [this] { MonitorProc(); }, .OnDelete = [this] { KillProc(); }});
    miLayout = &pmProc.Add(L"Layout");
    AMain.FListBehaviours.MirrorInto(*miLayout);
    AMain.RegisterComponent(*acTreeView, {L"Checked"});
    // Each gauge opens the monitor for the PID the last rebuild recorded. Nothing opens if that
    // process has left the list.
    AMain.CPGauge.OnDblClick = [this] {
        if (const TProcessRecord* r = FindProcess(FCPGaugePID))
            ShowProcessMonitor(&FMain, *r, FMain.ServiceMonitor(), FMain.ConnectionMonitor());
    };
    AMain.MPGauge.OnDblClick = [this] {
        if (const TProcessRecord* r = FindProcess(FMPGaugePID))
            ShowProcessMonitor(&FMain, *r, FMain.ServiceMonitor(), FMain.ConnectionMonitor());
    };
    AMain.IOPGauge.OnDblClick = [this] {
        if (const TProcessRecord* r = FindProcess(FIOPGaugePID))
            ShowProcessMonitor(&FMain, *r, FMain.ServiceMonitor(), FMain.ConnectionMonitor());
    };
    // With no focused row yet, this disables the commands and hides the info strip. Hidden then
    // hides the commands until the page is shown.
    FocusChanged();
    Hidden();
}

TProcessesPage::~TProcessesPage() = default;

TSysProcMonThread* TProcessesPage::Monitor() const {
    return FMain.ProcessMonitor();
}

void TProcessesPage::CreateColumns() {
    ProcTree.AddColumns(kProcessColumns);
    ProcTree.MainColumn = kProcessMainColumn;
    ProcTree.Images = &FMain.ilSmall;
    iProc.Images = &FMain.ilLarge;
}

void TProcessesPage::CreateCommands() {
    auto add = [&](const wchar_t* ACaption, const wchar_t* AName, std::function<void()> AOnExecute) {
        TAction& a = FActions.Add(ACaption, std::move(AOnExecute));
        a.SetName(AName);
        return &a;
    };
    acTerminate = add(L"Terminate", L"acTerminate", [this] { KillProc(); });
    acSuspend = add(L"Suspend", L"acSuspend", [this] { SuspendResume(); });
    acRestart = add(L"Restart", L"acRestart", [this] { RestartProc(); });
    acMonitor = add(L"Monitor", L"acMonitor", [this] { MonitorProc(); });
    acWindows = add(L"Windows", L"acWindows", [this] { WindowsProc(); });
    acPEViewer = add(L"PE Viewer", L"acPEViewer", [this] { PEViewer(); });
    acVirusTotal = add(L"Virus Total...", L"acVirusTotal", [this] { VirusTotalReport(); });
    acGoogleSearch = add(L"Google Search", L"acGoogleSearch", [this] { GoogleSearch(); });
    acGoToLocation = add(L"Go to Location", L"acGoToLocation", [this] { GoToLocation(); });
    acAffinity = add(L"Affinity...", L"acAffinity", [this] { AffinityProc(); });
    acTreeView = add(L"Tree view", L"acTreeView", [this] { ToggleTreeView(); });
    // Tree view starts on. AutoCheck lets the action flip its own checked state when it runs.
    acTreeView->AutoCheck = true;
    acTreeView->SetChecked(true);
    acPMC = add(L"Process memory cleanup", L"acPMC", [this] { MemoryCleanup(); });
    FMain.AddActionList(&FActions);
    bPMC.SetAction(acPMC);

    pmProc.Add(*acTerminate);
    pmProc.Add(*acSuspend);
    pmProc.Add(*acRestart);
    pmProc.AddSeparator();
    pmProc.Add(*acMonitor);
    pmProc.Add(*acWindows);
    pmProc.Add(*acPEViewer);
    pmProc.Add(*acVirusTotal);
    pmProc.AddSeparator();
    pmProc.Add(*acGoogleSearch);
    pmProc.Add(*acGoToLocation);
    pmProc.AddSeparator();
    miPriority = &pmProc.Add(L"Priority");
    for (const TPriorityClassItem& p : kPriorityClassItems) {
        // The tag holds the priority class, so FocusChanged can check the item whose class equals
        // the record's priority.
        TMenuItem& item = miPriority->Add(p.Caption, [this, c = p.Class] { SetPriority(c); });
        item.Tag = static_cast<int>(p.Class);
    }
    pmProc.Add(*acAffinity);
    pmProc.AddSeparator();
    pmProc.Add(*acTreeView);
    pmProc.Add(*acPMC);
    // Enabling is refreshed just before the menu opens.
    pmProc.OnPopup = [this] { FocusChanged(); };
    ProcTree.PopupMenu = &pmProc;
}

const TProcessRecord* TProcessesPage::RecordOf(int ANode) const {
    // A node's value is an index into FList. The bounds check returns nullptr if the list holds
    // fewer records than that index.
    if (!ProcTree.Nodes().Valid(ANode)) return nullptr;
    const std::uint32_t i = ProcTree.Nodes().Value(ANode);
    return FList && i < FList->size() ? &(*FList)[i] : nullptr;
}

const TProcessRecord* TProcessesPage::FocusedRecord() const {
    return RecordOf(ProcTree.FocusedNode());
}

// A linear scan that returns the first record with the PID.
const TProcessRecord* TProcessesPage::FindProcess(std::uint32_t APID) const {
    if (FList)
        for (const TProcessRecord& r : *FList)
            if (r.PID == APID) return &r;
    return nullptr;
}

// A linear scan over all nodes; kNoNode when no node shows that PID.
int TProcessesPage::NodeOfPID(std::uint32_t APID) const {
    const TTreeNodes& nodes = ProcTree.Nodes();
    for (int n = 0; n < nodes.Count(); ++n)
        if (const TProcessRecord* r = RecordOf(n); r && r->PID == APID) return n;
    return kNoNode;
}

void TProcessesPage::WireTree() {
    // The user's branches are remembered by process, so that the next rebuild opens them the same way.
    ProcTree.OnExpandedChanged = [this](int ANode, bool AExpanded) {
        // Expansion changes in list mode are not recorded.
        if (!acTreeView->Checked()) return;
        if (const TProcessRecord* r = RecordOf(ANode))
            FExpanded.Set(TProcessExpandedState::Key(r->PID, r->Name), AExpanded);
    };
    ProcTree.OnGetText = [this](int ANode, int AColumn) {
        const TProcessRecord* r = RecordOf(ANode);
        return r ? ProcessColumnText(*r, AColumn, UserLocale()) : std::wstring();
    };
    ProcTree.OnCompare = [this](int A, int B, int AColumn) {
        const TProcessRecord *a = RecordOf(A), *b = RecordOf(B);
        // The reputation cache supplies VirusTotal results by SHA1 for that column. A missing
        // record compares equal (0).
        return a && b ? CompareProcessColumn(*a, *b, AColumn,
                                             [this](const std::wstring& ASHA1) {
                                                 return FMain.Reputation().Cache().GetResult(ASHA1);
                                             })
                      : 0;
    };
    ProcTree.OnGetCellStyle = [this](int ANode, int, TCellStyle& AStyle) {
        const TProcessRecord* r = RecordOf(ANode);
        if (!r) return;
        // The rule depends on the record, whether the row is selected and the current user.
        const TProcessColorRule rule = ProcessColorRule(*r, ProcTree.Nodes().Selected(ANode), FCurrentUser);
        // The list's own colours for the normal and the selected rows.
        if (rule != pcrSelected && rule != pcrNormal)
            AStyle.Text = ToColorRef(ProcessRuleColor(rule, TTheme::Instance().Dark(), 0, 0));
    };
    ProcTree.OnGetImageIndex = [this](int ANode) {
        const TProcessRecord* r = RecordOf(ANode);
        return r ? r->_ImageIndex : -1;
    };
    // Only the VirusTotal column gets extra painting after the cell.
    ProcTree.OnAfterCellPaint = [this](HDC ADC, int ANode, int AColumn, const RECT& ACell) {
        if (AColumn != pcVirusTotal) return;
        if (const TProcessRecord* r = RecordOf(ANode))
            PaintReportCell(ADC, ACell, *r, ProcTree.Nodes().Selected(ANode));
    };
    ProcTree.OnGetRowPaintKey = [this](int ANode) -> std::uint64_t {
        const TProcessRecord* r = RecordOf(ANode);
        // 0 when the column is hidden or there is no record; otherwise the reputation's key for
        // the row's hash.
        return r && ProcTree.ColumnVisible(pcVirusTotal) ? FMain.Reputation().CellKey(r->SHA1) : 0;
    };
    ProcTree.OnFocusChanged = [this](int) { FocusChanged(); };
    ProcTree.OnDblClick = [this](int ANode) {
        // A double click that hits no node does nothing.
        if (ProcTree.Nodes().Valid(ANode)) MonitorProc();
    };
}

void TProcessesPage::ShowCommands(bool AShown) {
    // Tree view and memory cleanup are hidden here as well, but FocusChanged never disables them,
    // since they do not need a focused process.
    for (TAction* a : {acTerminate, acSuspend, acRestart, acMonitor, acWindows, acPEViewer, acVirusTotal,
                       acGoogleSearch, acGoToLocation, acAffinity, acTreeView, acPMC})
        a->SetVisible(AShown);
    miPriority->SetVisible(AShown);
    cbProcFilter.SetVisible(AShown);
}

void TProcessesPage::Shown() {
    // Docked only now that the window has its size: the page tabs beside it would keep the widths a still
    // tiny filter row left them.
    if (cbProcFilter.Align() != TAlign::alRight) cbProcFilter.SetAlign(TAlign::alRight);
    ShowCommands(true);
}

void TProcessesPage::Hidden() {
    ShowCommands(false);
}

// ---- The rebuild

void TProcessesPage::ApplyTreeMode() {
    // In tree view, header sorting is switched off and any active sort is saved, then cleared, so
    // rows keep parent-child order. Back in list mode, the saved sort returns. For example, sorted
    // by column 3 descending: tree view stores 3 and descending and sets -1; list mode restores
    // them.
    const bool treeView = acTreeView->Checked();
    ProcTree.ShowButtons = ProcTree.ShowTreeLines = treeView;
    ProcTree.SortOnHeaderClick = !treeView;
    if (treeView) {
        if (ProcTree.SortColumn() >= 0) {
            FListSortColumn = ProcTree.SortColumn();
            FListSortDirection = ProcTree.SortDirection();
            ProcTree.SetSort(-1, FListSortDirection);
        }
    } else if (ProcTree.SortColumn() < 0 && FListSortColumn >= 0) {
        ProcTree.SetSort(FListSortColumn, FListSortDirection);
    }
}

void TProcessesPage::ProcessTick(TSysProcMonThread& AMonitor) {
    // The mode is applied first because RebuildTree builds its shape from the same checked state
    // and sort.
    ApplyTreeMode();
    RebuildTree();
    CollectReputationQueries();
    FilterUsed();
    // The >> 20 shift gives whole megabytes, truncated: 1,610,612,736 bytes shows as 1536 MB.
    lPPBSum.SetCaption(L"Process private bytes sum: " +
                       std::to_wstring(AMonitor.GetTotalProcessPrivateBytes() >> 20) + L" MB");
    lPWSSum.SetCaption(L"Process working set sum: " +
                       std::to_wstring(AMonitor.GetTotalProcessWorkingSet() >> 20) + L" MB");
}

void TProcessesPage::CollectReputationQueries() {
    TFileReputation& reputation = FMain.Reputation();
    // Cells are forgotten on every tick, including when queries are off or there is no list.
    reputation.ForgetCells();
    if (!FMain.Setting(L"VTAQ", false) || !FList) return;
    // The debug hooks are installed at most once per page.
    if (!FVTHooksSet && FMain.DebugMode() && !FMain.ThreadDescFile().empty()) {
        FVTHooksSet = true;
        reputation.SetQueryHooks(VTQueryThreadDescriptions(*Monitor(), FMain.ThreadDescFile()));
    }
    std::vector<std::wstring> hashes;
    hashes.reserve(FList->size());
    for (const TProcessRecord& r : *FList)
        if (!r.SHA1.empty()) hashes.push_back(r.SHA1);
    reputation.Query(hashes, FMain.SettingString(L"VTApiKey"));
}

void TProcessesPage::PaintReportCell(HDC ADC, const RECT& ACell, const TProcessRecord& ARecord,
                                     bool ASelected) {
    const TThemePalette& palette = TTheme::Instance().Palette();
    const TColorRef text = ProcessRowTextColor(ARecord, ASelected, FCurrentUser, palette.Dark,
                                               palette.WindowText, palette.SelectionText);
    FMain.Reputation().PaintCell(ADC, ACell, ARecord.SHA1, ToColorRef(text));
}

void TProcessesPage::RebuildTree() {
    TSysProcMonThread& monitor = *Monitor();
    const bool treeView = acTreeView->Checked();
    std::uint32_t focusedPID = 0;
    bool hadFocus = false;
    // Focus, selection and scroll position are captured before FList is replaced, because RecordOf
    // reads the list current at the time.
    if (const TProcessRecord* r = FocusedRecord()) focusedPID = r->PID, hadFocus = true;
    // Rows the user selected (all of them after Ctrl+A) stay selected through the rebuild.
    std::unordered_set<std::uint64_t> selected;
    for (int node : ProcTree.Nodes().SelectedNodes())
        if (const TProcessRecord* r = RecordOf(node)) selected.insert(ProcessIdentity(*r));
    const int topRow = ProcTree.Nodes().TopRow();

    FList = FMain.ProcessList();
    // With no list the tree keeps its old nodes, and the update bracket below is never opened.
    if (!FList) return;
    const std::vector<TProcessRecord>& list = *FList;
    const int mode = cbProcFilter.ItemIndex();
    // One byte per record: 1 only when both the mode filter and the name filter accept it.
    std::vector<std::uint8_t> passes(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        passes[i] =
            PassesProcessFilter(list[i], mode, FCurrentUser) && PassesNameFilter(list[i], FilterText());
    const std::vector<TProcessTreeNode> shape = BuildProcessTree(list, passes, treeView);

    // This applies only until a build first shows a row, because FFirstBuildDone becomes true only
    // then.
    const bool collapseServices = !FFirstBuildDone && FMain.Setting(L"CWIP", false);
    TTreeNodes& nodes = ProcTree.Nodes();
    ProcTree.BeginUpdate(); // one repaint, after the focus and the scroll are back
    ProcTree.BeginRebuild();
    if (treeView) FExpanded.BeginPass();
    int target = kNoNode;
    for (const TProcessTreeNode& e : shape) {
        const int node = ProcTree.AddNode(e.Parent, e.Index);
        const TProcessRecord& r = list[e.Index];
        // The focused process is found again by PID in its new node.
        if (hadFocus && r.PID == focusedPID) target = node;
        if (selected.count(ProcessIdentity(r))) nodes.SetSelected(node, true);
        if (!treeView) continue;
        bool open = FExpanded.Visit(TProcessExpandedState::Key(r.PID, r.Name));
        // services.exe starts collapsed, and that is stored, so later passes keep it closed until
        // the user opens it.
        if (collapseServices && SameTextNoCase(r.Name, L"services.exe")) {
            open = false;
            FExpanded.Set(TProcessExpandedState::Key(r.PID, r.Name), false);
        }
        nodes.SetExpanded(node, open);
    }
    // A list without the tree leaves the branches as they were: their processes were not seen in tree view.
    if (treeView) FExpanded.EndPass();
    ProcTree.EndRebuild();

    if (nodes.Count() > 0) {
        // If the focused process is gone, focus moves to the first node, which is also selected
        // when nothing else is.
        if (target == kNoNode) target = nodes.NodeAt(0);
        nodes.SetFocused(target);
        if (nodes.SelectedNodes().empty()) nodes.SetSelected(target, true);
        // After a filter change the focused row is scrolled into view. Otherwise the previous top
        // row is restored, so a tick does not move the list.
        if (FilterChanged())
            nodes.ScrollIntoView(nodes.RowOf(target), true);
        else
            nodes.SetTopRow(topRow);
    }
    // The tab counts the rows shown, for example "Processes (57)".
    FMain.FTabs[Index()]->SetCaption(L"Processes (" + std::to_wstring(nodes.Count()) + L")");
    if (!FFirstBuildDone) ProcTree.SetEmptyText(L"");
    ProcTree.EndUpdate();
    // This stays false through empty builds, so the first-build behaviour waits for a build that
    // shows a row.
    FFirstBuildDone = FFirstBuildDone || nodes.Count() > 0;
    FocusChanged();

    // The max-process gauges of the header.
    const TMaxProcessIds ids{monitor.GetMaxCPUUsageProcessID(), monitor.GetMaxMemUsageProcessID(),
                             monitor.GetMaxIOUsageProcessID()};
    // The CPU gauge is always updated. The memory and I/O gauges keep their last values when their
    // process is not found.
    FGauges.Update(list, ids, FTotalPhysical, UserLocale());
    FCPGaugePID = FGauges.CPU.PID;
    FMain.CPGauge.SetText(FGauges.CPU.Text);
    FMain.CPGauge.SetProgress(FGauges.CPU.Progress);
    if (FGauges.MemoryFound) {
        FMPGaugePID = FGauges.Memory.PID;
        FMain.MPGauge.SetText(FGauges.Memory.Text);
        FMain.MPGauge.SetProgress(FGauges.Memory.Progress);
    }
    if (FGauges.IOFound) {
        FIOPGaugePID = FGauges.IO.PID;
        // The I/O gauge's maximum only grows, and its hint changes with it.
        if (FGauges.IOMax > FMain.IOPGauge.MaxValue()) {
            FMain.IOPGauge.SetMaxValue(FGauges.IOMax);
            FMain.IOPGauge.SetHint(FGauges.IOHint);
        }
        FMain.IOPGauge.SetText(FGauges.IO.Text);
        FMain.IOPGauge.SetProgress(FGauges.IO.Progress);
    }
}

void TProcessesPage::FocusChanged() {
    const TProcessRecord* r = FocusedRecord();
    const bool focused = r != nullptr;
    for (TAction* a : {acTerminate, acSuspend, acRestart, acMonitor, acWindows, acPEViewer, acVirusTotal,
                       acGoogleSearch, acGoToLocation, acAffinity})
        a->SetEnabled(focused);
    miPriority->SetEnabled(focused);
    // The strip is shown or hidden only when focus presence changes.
    if (focused != FInfoShown) pProcInfo.SetVisible(FInfoShown = focused);
    if (!r) return;
    // These per-record checks narrow the enabling just set for all commands.
    acVirusTotal->SetEnabled(!r->SHA1.empty());
    acRestart->SetEnabled(!r->CommandLine.empty());
    acSuspend->SetCaption(r->IsSuspended ? L"Resume" : L"Suspend");
    iProc.SetImageIndex(r->_ImageIndex);
    std::wstring desc = r->VersionInfo.GetFullDesc(true);
    lProcDesc.SetCaption(desc.empty() ? BaseNameWithoutExtension(r->Name) : desc);
    lProcCompany.SetCaption(r->VersionInfo.GetCompany());
    for (std::size_t i = 0; i < miPriority->Count(); ++i) {
        TMenuItem& item = (*miPriority)[i];
        item.SetChecked(static_cast<std::uint32_t>(item.Tag) == r->Priority);
    }
}

// ---- Commands

void TProcessesPage::KillProc() {
    const TProcessRecord* r = FocusedRecord();
    TSysProcMonThread* monitor = Monitor();
    if (!r || !monitor) return;
    // The PID and name are copied because r points into a list that a rebuild replaces, and the
    // lambdas below run later.
    const DWORD pid = r->PID;
    const std::wstring name = r->Name;
    const auto children = monitor->GetChildProcessIds(pid);
    const TKillChoice choice = ShowKillDialog(&FMain, ProcessText(*r), static_cast<int>(children.size()));
    if (!choice.Confirmed) return;
    struct TOutcome {
        TTerminateStatus Status;
        DWORD Error;
    };
    // The termination runs on a pool thread. GetLastError is read on that thread right after the
    // call, and the result lambda runs through FSync.
    FPool.Run(
        L"KillProcess(" + std::to_wstring(pid) + L")", FSync,
        [monitor, pid, choice](std::stop_token) {
            const TTerminateStatus status =
                TerminateProcessTree(*monitor, pid, choice.Tree, choice.Aggressive);
            return TOutcome{status, GetLastError()};
        },
        [pid, name](TOutcome AOutcome) {
            // Only tsError shows a message; other statuses pass silently.
            if (AOutcome.Status == tsError)
                ErrorBox(L"Process [" + std::to_wstring(pid) + L"]" + name + L" cannot be terminated.\r\n" +
                         ErrorText(AOutcome.Error));
        });
}

void TProcessesPage::SuspendResume() {
    // Toggles against the state recorded at the last tick.
    if (const TProcessRecord* r = FocusedRecord()) SetProcessSuspended(r->PID, !r->IsSuspended);
}

void TProcessesPage::RestartProc() {
    const TProcessRecord* r = FocusedRecord();
    if (!r || r->CommandLine.empty()) return;
    // A copy is taken before the modal confirmation, because the record behind r may be replaced
    // meanwhile.
    const TProcessRecord record = *r;
    if (!ConfirmBox(
            L"Process will be restarted with the same commandline and working directory, but if it is "
            L"running under a different user it will be restarted under the current user.\r\nAre you "
            L"sure you want to continue?"))
        return;
    const TRestartResult result = RestartProcess(record);
    if (!result.Error.empty()) ErrorBox(result.Error);
}

void TProcessesPage::MonitorProc() {
    if (const TProcessRecord* r = FocusedRecord())
        ShowProcessMonitor(&FMain, *r, FMain.ServiceMonitor(), FMain.ConnectionMonitor());
}

void TProcessesPage::WindowsProc() {
    if (const TProcessRecord* r = FocusedRecord()) ShowWindowExplorer(&FMain, *r);
}

void TProcessesPage::PEViewer() {
    const TProcessRecord* r = FocusedRecord();
    if (!r) return;
    const std::wstring viewer = FMain.SettingString(L"PEViewer");
    // A missing or non-existent viewer path opens the preferences instead.
    if (viewer.empty() || GetFileAttributesW(viewer.c_str()) == INVALID_FILE_ATTRIBUTES) {
        ShowPreferences(&FMain);
        return;
    }
    // The image path is quoted so that paths with spaces reach the viewer as one argument.
    RunProcess(viewer, L"\"" + r->ImageName + L"\"", SW_SHOWDEFAULT, 2000, {});
}

void TProcessesPage::VirusTotalReport() {
    const TProcessRecord* r = FocusedRecord();
    if (!r || r->SHA1.empty()) return;
    // The list is rebuilt while the window is open: what it needs is copied first.
    const std::wstring image = r->ImageName, sha1 = r->SHA1;
    FMain.Reputation().ShowReport(&FMain, image, sha1, FMain.SettingString(L"VTApiKey"));
    ProcTree.Changed();
}

void TProcessesPage::GoogleSearch() {
    const TProcessRecord* r = FocusedRecord();
    if (!r) return;
    const std::wstring url = WebSearchUrl(r->Name);
    ShellExecuteW(FMain.Handle(), L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TProcessesPage::GoToLocation() {
    const TProcessRecord* r = FocusedRecord();
    if (!r) return;
    ShowFileInExplorer(r->ImageName);
}

void TProcessesPage::SetPriority(std::uint32_t APriorityClass) {
    if (const TProcessRecord* r = FocusedRecord()) SetProcessPriority(r->PID, APriorityClass);
}

void TProcessesPage::AffinityProc() {
    const TProcessRecord* r = FocusedRecord();
    TSysProcMonThread* monitor = Monitor();
    if (!r || !monitor) return;
    const DWORD pid = r->PID;
    std::uint64_t mask = r->Affinity;
    // On cancel, or with no processor checked, the affinity is left unchanged.
    if (ShowAffinityDialog(&FMain, mask)) monitor->ChangeAffinity(pid, static_cast<NativeUInt>(mask));
}

void TProcessesPage::MemoryCleanup() {
    TSysProcMonThread* monitor = Monitor();
    if (!monitor) return;
    std::vector<std::uint32_t> pids;
    const TTreeNodes& nodes = ProcTree.Nodes();
    // Only processes shown in the tree, after filtering, are cleaned, not every process in the
    // list.
    for (int n = 0; n < nodes.Count(); ++n)
        if (const TProcessRecord* r = RecordOf(n)) pids.push_back(r->PID);
    if (pids.empty()) return;
    // Through the monitor's own handles under its lock: no pass runs, and no handle is closed, meanwhile.
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    monitor->EmptyWorkingSets(pids);
    SetCursor(old);
}

void TProcessesPage::ToggleTreeView() {
    // The current sort is saved before ApplyTreeMode clears it when switching to tree view.
    FMain.RestoreLayout(ProcTree);
    if (ProcTree.SortColumn() >= 0) {
        FListSortColumn = ProcTree.SortColumn();
        FListSortDirection = ProcTree.SortDirection();
    }
    ApplyTreeMode();
}

} // namespace vantora
