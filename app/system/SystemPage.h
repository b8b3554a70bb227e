#pragma once
// The System page of the main window: the machine's inventory as a two-level property list (groups, their
// items, and the children of "CPU" and the disks). The inventory is gathered on a background task while the
// page shows a wait wheel; each load replaces the whole list. "Copy to Clipboard" copies the focused row's
// value, "Copy All to Clipboard" every item as "name=value". With "AutoSI" set, a device change reloads the
// page unless a load is running (nothing is queued then). A load while the page is hidden (the one at start,
// which the header needs) is a quick pass; the page asks for the full one when it is shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "app/main/MainPage.h"
#include "app/main/MainWindow.h"
#include "core/system/PnpVendors.h"
#include "core/system/SystemInfoRows.h"
#include "core/system/SystemInfoSources.h"
#include "ui/commands/Action.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Panel.h"
#include "ui/lists/PropertyTree.h"
#include "ui/status/ProgressWheel.h"
#include "ui/tasks/TaskPool.h"
#include "ui/tasks/Timer.h"

namespace vantora {

// The property tree whose "Value" column takes the rest of the width.
class TSystemInfoTree : public TPropertyTree {
public:
    using TPropertyTree::TPropertyTree;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
};

class TSystemPage : public TMainPage {
public:
    explicit TSystemPage(Twnd_kq_Main& AMain);
    ~TSystemPage() override;

    void StartupLoad() override;
    void Shown() override;
    void Hidden() override;
    void DevicesChanged() override;
    TTreeList* ShownList() override { return &SITree; }

    // Starts a load unless one runs.
    void RefreshSI();
    bool Busy() const noexcept { return FBusy; }
    // The rows of the last load, in tree order (node n shows row n).
    const std::vector<TSIRow>& Rows() const noexcept { return FRows; }
    const TPnpVendors& Vendors() const noexcept { return FVendors; }
    void CopyValue();
    void CopyAll();

    // Where the inventory reads (the system unless a test says otherwise).
    std::function<std::unique_ptr<ISystemInfoSources>()> SourcesFactory;
    // After each load's tree was built: the window sets the Performance and GPU pages' captions from it.
    std::function<void(const TSystemInventory&)> OnLoaded;

    TSystemInfoTree SITree;
    TPanel pSIWait;
    TProgressWheel imgSIWait;
    TActionList FActions;
    TAction* acSICopy = nullptr;
    TAction* acSICopyAll = nullptr;
    TPopupMenu SIMenu;

protected:
    void Refreshed() override { RefreshSI(); }

private:
    void LoadVendors();
    void ShowWait(bool AWaiting);
    void Build(const TSystemInventory& AInventory);
    void UpdateRefreshCommand();
    bool PageShown() const;

    std::vector<TSIRow> FRows;
    TPnpVendors FVendors;
    TTaskPool FPool{1};
    std::shared_ptr<ISynchronizer> FSync;
    TTimer FWaitTimer{60};
    bool FBusy = false;
    bool FFull = false; // the tree shows a full pass
};

} // namespace vantora
