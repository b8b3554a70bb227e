#pragma once
// The Services page of the main window: the services and drivers of the service list monitor with their 17
// columns, the type filter beside the name filter, the details panel of the focused service and the
// service commands. Control requests that wait for a service run on a background task: the page stays
// responsive, the service commands are disabled meanwhile, and the outcome arrives when it is done.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "app/main/MainPage.h"
#include "app/main/MainWindow.h"
#include "app/processes/ProcessesPage.h"
#include "core/services/ServiceColumns.h"
#include "core/services/ServiceRecord.h"
#include "ui/commands/Action.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/lists/TreeList.h"
#include "ui/tasks/TaskPool.h"

namespace vantora {

class TServicesPage : public TMainPage {
public:
    explicit TServicesPage(Twnd_kq_Main& AMain);
    ~TServicesPage() override;

    // The rebuild of every service-monitor pass: the tab's count always, the list while the page shows.
    void ServiceTick(TSvcListMonThread& AMonitor) override;
    void Shown() override;
    void Hidden() override;
    TTreeList* ShownList() override { return &SvcList; }

    // The record of the focused row, or nullptr.
    const TServiceRecord* FocusedRecord() const;
    const TServiceRecord* RecordOf(int ANode) const;
    // The node of the service with that name, or kNoNode.
    int NodeOfName(std::wstring_view AName) const;
    // A control request is running.
    bool Busy() const noexcept { return FBusy > 0; }

    // Commands, on the focused row's record.
    void ControlService();
    void PauseResume();
    void RestartService();
    void UninstallService();
    void SetStartup(int ATag);
    void Properties();
    void MonitorService();
    void PEViewer(const TServiceRecord& ARecord);
    void VirusTotalReport(const TServiceRecord& ARecord);
    void GoogleSearch();
    void GoToLocation();
    void ServiceManager();

    TComboBox cbSvcFilter;
    TTreeList SvcList;
    TPanel SvcPanel;
    TProcessIconView SvcIcon;
    TPanel pSvcButtons;
    TButton bSvcMan, bSvcMon, bSvcCtrl, bSvcDel;
    TPanel pSvcText;
    TLabel lSvcDesc, lSvcCompany;

    TActionList FActions;
    TAction *acSvcCtrl, *acSvcPC, *acSvcRestart, *acSvcDel, *acSvcStartup, *acSvcProps, *acSvcMon,
        *acSvcPEViewer, *acSvcVT, *acSvcSearch, *acOpenLoc, *acSvcMgr;
    TPopupMenu pmSvc;
    TMenuItem* miStartup = nullptr;
    TMenuItem* miLayout = nullptr;

private:
    void CreateColumns();
    void CreateCommands();
    void WireList();
    void Rebuild(TSvcListMonThread& AMonitor);
    void FocusChanged();
    void ShowCommands(bool AShown);
    // The hosting processes' CPU and start, from the window's copy of the process list.
    const THostFacts* HostOf(std::uint32_t APID);
    // SHA-1 values of the service images, hashed in the background for the reputation cell and queries.
    void CollectReputation();
    const std::wstring* HashOf(const TServiceRecord& ARecord) const;
    // Runs a control request in the background: the service commands stay disabled until AAfter ran.
    struct TOutcome {
        bool Ok = true;
        DWORD Error = 0;
    };
    void RunControl(std::wstring ATaskName, std::function<TOutcome()> AWork, std::wstring AErrorFormat,
                    std::wstring AServiceName);

    TSvcListMonThread* FMonitor = nullptr;
    // The snapshot the list's nodes index into.
    std::vector<TServiceRecord> FSL;
    TProcessListCopy FHostsOf;
    std::unordered_map<std::uint32_t, THostFacts> FHosts;
    std::unordered_map<std::wstring, std::wstring> FHashes; // image path -> SHA-1 ("" while hashing)
    // The focused record as last force-refreshed.
    TServiceRecord FRefreshed;
    bool FFirstBuildDone = false;
    bool FPanelShown = true;
    int FBusy = 0;
    TTaskPool FPool{1};
    std::shared_ptr<ISynchronizer> FSync;
};

} // namespace vantora
