#pragma once
// The Services page: the services the process hosts, from the service list monitor, refreshed on every
// tick; the focused service can be stopped or restarted together with the services that depend on it, and
// its details dialog opened. The tab shows only while the process hosts services, captioned with their count.
#include <memory>
#include <optional>
#include <utility>
#include "app/procmon/PMPage.h"
#include "app/procmon/PMPageParts.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Panel.h"
#include "ui/tasks/TaskPool.h"

namespace vantora {

class TUISynchronizer;
struct TServiceRecord;

class TPMServicesPage : public TPMPage {
public:
    explicit TPMServicesPage(const TPMContext& AContext);
    ~TPMServicesPage() override;
    std::wstring Caption() const override;
    bool TabVisible() const override { return !FServices.Items.empty(); }
    void Create(TPanel& ACard) override;
    void Refresh(const TProcessRecord& ARecord, bool AShown) override;
    void Shown(const TProcessRecord& /*ARecord*/) override { FTakeFocus = true; }
    TTreeList* ShownList() override { return SvcList ? &*SvcList : nullptr; }

    // Asks the service list monitor for the services of APID and rebuilds the list; with AShown, after the
    // page came up, the list takes the focus.
    void RefreshSvcList(std::uint32_t APID, bool AShown);
    // The focused row's name and display name, or nullptr.
    const std::pair<std::wstring, std::wstring>* FocusedService() const;
    void PopupMenuPopup();
    void StopService();
    void RestartService();
    void Properties();
    // Stops or restarts run on a task; true while one does.
    bool Busy() const noexcept { return FBusy > 0; }

    std::optional<TTreeList> SvcList;
    TPopupMenu PopupMenu;
    TMenuItem* mmStop = nullptr;
    TMenuItem* mmRestart = nullptr;
    TMenuItem* mmProperties = nullptr;

private:
    // The focused service's record from the monitor (empty Name when there is none).
    TServiceRecord FocusedRecord() const;
    // Asks with AQuestion (without dependants) or the dependants dialog with AQuestionWithDependants; true
    // when confirmed. ADependants receives the display names of the running dependants.
    bool Confirm(const TServiceRecord& ARecord, const std::wstring& AQuestion,
                 const std::wstring& AQuestionWithDependants, std::vector<std::wstring>& ADependants);
    void Run(std::wstring ATaskName, std::function<std::pair<bool, unsigned long>()> AWork,
             std::wstring AFailureText);

    TPMContext FContext;
    TPMRecordList<std::pair<std::wstring, std::wstring>> FServices;
    int FBusy = 0;
    bool FTakeFocus = true;
    std::shared_ptr<TUISynchronizer> FSync;
    TTaskPool FPool{1}; // after FSync: destroyed first, once the synchronizer has stopped delivering
};

} // namespace vantora
