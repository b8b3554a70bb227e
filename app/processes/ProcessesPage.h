#pragma once
// The Processes page of the main window: the process tree or list with its 32 columns, the process filter,
// the selection panel and the process commands; and what its rebuild drives elsewhere in the window: the
// three max-process gauges of the header.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "app/main/MainPage.h"
#include "app/main/MainWindow.h"
#include "core/processlist/MaxProcessGauges.h"
#include "core/processlist/ProcessExpandedState.h"
#include "core/process/ProcessRecord.h"
#include "ui/commands/Action.h"
#include "ui/controls/Button.h"
#include "ui/paint/ImageList.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/tasks/TaskPool.h"
#include "ui/lists/TreeList.h"

namespace vantora {

// The 32-pixel system icon of the focused process.
class TProcessIconView : public TPanel {
public:
    TProcessIconView(TWinControl* AParent, const TControlArgs& AArgs) : TPanel(AParent, AArgs) {}
    void SetImageIndex(int AIndex);
    int ImageIndex() const noexcept { return FIndex; }
    // The shell's large system icons.
    const TImageList* Images = nullptr;

protected:
    void Paint(HDC ADC, const RECT& AUpdate) override;

private:
    int FIndex = -1;
};

class TProcessesPage : public TMainPage {
public:
    explicit TProcessesPage(Twnd_kq_Main& AMain);
    ~TProcessesPage() override;

    // The rebuild of every process-monitor pass, shown or not (the tab's count and the header's gauges
    // follow it).
    void ProcessTick(TSysProcMonThread& AMonitor) override;
    void Shown() override;
    void Hidden() override;
    TTreeList* ShownList() override { return &ProcTree; }

    // The record of the focused row, or nullptr.
    const TProcessRecord* FocusedRecord() const;
    // The record of a ProcTree node, or nullptr.
    const TProcessRecord* RecordOf(int ANode) const;
    // The record of a process in the window's copy of the list, or nullptr.
    const TProcessRecord* FindProcess(std::uint32_t APID) const;
    // The node of the process in ProcTree, or kNoNode.
    int NodeOfPID(std::uint32_t APID) const;

    // Commands, on the focused row's record.
    void KillProc();
    void SuspendResume();
    void RestartProc();
    void MonitorProc();
    void WindowsProc();
    void PEViewer();
    void VirusTotalReport();
    void GoogleSearch();
    void GoToLocation();
    void SetPriority(std::uint32_t APriorityClass);
    void AffinityProc();
    void MemoryCleanup();
    void ToggleTreeView();

    // Beside the name filter.
    TComboBox cbProcFilter;
    // Processes card.
    TTreeList ProcTree;
    TPanel pProcInfo;
    TProcessIconView iProc;
    TPanel pSums;
    TLabel lPPBSum, lPWSSum;
    TPanel pPMC;
    TButton bPMC;
    TPanel pProcText;
    TLabel lProcDesc, lProcCompany;

    TActionList FActions;
    TAction *acTerminate, *acSuspend, *acRestart, *acMonitor, *acWindows, *acPEViewer, *acVirusTotal,
        *acGoogleSearch, *acGoToLocation, *acAffinity, *acTreeView, *acPMC;
    TPopupMenu pmProc;
    TMenuItem* miPriority = nullptr;
    TMenuItem* miLayout = nullptr;

    TProcessExpandedState FExpanded;
    TMaxProcessGauges FGauges;
    std::uint32_t FCPGaugePID = 0, FMPGaugePID = 0, FIOPGaugePID = 0;
    bool FFirstBuildDone = false;
    bool FVTHooksSet = false;
    bool FInfoShown = true;
    // The captions last set: sums, tab, description, company.
    std::wstring FCurrentUser;
    std::uint64_t FTotalPhysical = 0;

private:
    void CreateColumns();
    void CreateCommands();
    void WireTree();
    void RebuildTree();
    void FocusChanged();
    void ApplyTreeMode();
    void ShowCommands(bool AShown);
    void CollectReputationQueries();
    // Paints the report cell of a record's image.
    void PaintReportCell(HDC ADC, const RECT& ACell, const TProcessRecord& ARecord, bool ASelected);
    TSysProcMonThread* Monitor() const;

    // The copy of the records the tree's nodes index into.
    TProcessListCopy FList;
    TTaskPool FPool{1};
    std::shared_ptr<ISynchronizer> FSync;
    // The list view's sort, kept while the tree shows (the tree has no sort column).
    int FListSortColumn = -1, FListSortDirection = 0;
};

} // namespace vantora
