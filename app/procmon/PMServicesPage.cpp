/*
 * Shows the services a process hosts and acts on the focused one. Each refresh asks the service
 * list monitor for the PID's services and rebuilds the list only when it differs; the text,
 * compare and key callbacks read FServices through each node. Stop and restart first ask the user,
 * showing the dependants dialog when dependants exist, and then pass work to Run. Run counts FBusy
 * up and down around a task on FPool, whose outcome comes back through FSync. The destructor shuts
 * FSync down so that outcomes arriving late are dropped.
 */
#include "app/procmon/PMServicesPage.h"
#include "app/services/ServiceDetailsDialog.h"
#include "app/services/ServiceQueryDialog.h"
#include "core/services/ServiceRecord.h"
#include "core/text/CaseFold.h"
#include "core/text/CompareSmart.h"
#include "engine/ServiceControl.h"
#include "engine/SvcListMon.h"
#include "platform/base/ErrorText.h"
#include "platform/text/UserLocale.h"
#include "ui/tasks/UISynchronizer.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

TPMServicesPage::TPMServicesPage(const TPMContext& AContext)
    : FContext(AContext), FSync(std::make_shared<TUISynchronizer>()) {}

TPMServicesPage::~TPMServicesPage() {
    // A stop still running finishes on its own; its outcome is dropped.
    FSync->Shutdown();
}

std::wstring TPMServicesPage::Caption() const {
    // The count comes from the last list shown, so it follows the refreshes.
    return L"Services (" + std::to_wstring(FServices.Items.size()) + L")";
}

void TPMServicesPage::Create(TPanel& ACard) {
    SvcList.emplace(&ACard, TControlArgs{.Align = TAlign::alClient, .Name = L"SvcList"});
    MakeFlatList(*SvcList);
    SvcList->AddColumn(L"Name", 180);
    SvcList->AddColumn(L"Display Name", 360);
    SvcList->SetSort(0, 0);
    SvcList->OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        // A node without a record, for example during a rebuild, gets empty text.
        const auto* s = FServices.RecordOf(*SvcList, ANode);
        if (!s) return {};
        return AColumn == 0 ? s->first : s->second;
    };
    SvcList->OnCompare = [this](int A, int B, int AColumn) {
        // Sorts by the texts shown, using smart comparison in the user's locale.
        return CompareSmart(SvcList->OnGetText(A, AColumn), SvcList->OnGetText(B, AColumn), UserLocale());
    };
    // The focused service is found again by its name, without regard to case.
    SvcList->OnGetKey = [this](std::uint32_t AValue) -> std::uint64_t {
        // "Spooler" and "spooler" fold to the same key, so focus survives a change of case; an
        // index out of range gives 0.
        return AValue < FServices.Items.size()
                   ? std::hash<std::wstring>{}(FoldText(FServices.Items[AValue].first))
                   : 0;
    };
    SvcList->OnDblClick = [this](int) { Properties(); };
    // The items are kept so PopupMenuPopup can enable them for the focused service.
    mmStop = &PopupMenu.Add(L"Stop", [this] { StopService(); });
    mmRestart = &PopupMenu.Add(L"Restart", [this] { RestartService(); });
    PopupMenu.AddSeparator();
    mmProperties = &PopupMenu.Add(L"Properties...", [this] { Properties(); });
    PopupMenu.OnPopup = [this] { PopupMenuPopup(); };
    SvcList->PopupMenu = &PopupMenu;
}

void TPMServicesPage::Refresh(const TProcessRecord& ARecord, bool AShown) {
    RefreshSvcList(ARecord.PID, AShown);
}

void TPMServicesPage::RefreshSvcList(std::uint32_t APID, bool AShown) {
    // Nothing to do before Create has made the list.
    if (!SvcList) return;
    TServiceNameList list;
    // Without a monitor the list stays empty, which hides the tab through TabVisible.
    if (FContext.SvcListMon) list = FContext.SvcListMon->GetServicesByPID(APID);
    // Rebuilt only when Shows reports that the displayed list differs, so an unchanged list keeps
    // its nodes.
    if (!FServices.Shows(*SvcList, list)) FServices.Show(*SvcList, std::move(list));
    // The list takes the focus once when its page comes up, not on every tick: that would pull it out of
    // the filter box or another control the user moved to.
    if (AShown && FTakeFocus && IsWindowVisible(SvcList->Handle())) {
        FTakeFocus = false;
        SvcList->SetFocus();
    }
}

const std::pair<std::wstring, std::wstring>* TPMServicesPage::FocusedService() const {
    return SvcList ? FServices.RecordOf(*SvcList, SvcList->FocusedNode()) : nullptr;
}

TServiceRecord TPMServicesPage::FocusedRecord() const {
    const auto* s = FocusedService();
    // An empty record means nothing to act on; callers check its Name.
    if (!s || !FContext.SvcListMon) return {};
    return FContext.SvcListMon->GetRecordByName(s->first);
}

void TPMServicesPage::PopupMenuPopup() {
    const TServiceRecord r = FocusedRecord();
    // Bit 1 of ControlsAccepted is SERVICE_ACCEPT_STOP; restart uses the same test, and neither
    // item is enabled while another action runs.
    const bool stoppable = !r.Name.empty() && (r.ControlsAccepted & 1) && !Busy();
    mmStop->SetEnabled(stoppable);
    mmRestart->SetEnabled(stoppable);
    mmProperties->SetEnabled(!r.Name.empty());
}

bool TPMServicesPage::Confirm(const TServiceRecord& ARecord, const std::wstring& AQuestion,
                              const std::wstring& AQuestionWithDependants,
                              std::vector<std::wstring>& ADependants) {
    // The dependants found here only decide which question is asked; the task collects them again
    // by name.
    ADependants = SvcCollectDependants(ARecord.Name, true, true);
    if (ADependants.empty()) return ConfirmBox(AQuestion);
    return ShowServiceQuery(FContext.Window, AQuestionWithDependants, ADependants);
}

void TPMServicesPage::Run(std::wstring ATaskName, std::function<std::pair<bool, unsigned long>()> AWork,
                          std::wstring AFailureText) {
    // Counted before the task is queued and uncounted in its completion, so Busy blocks a second
    // stop or restart in between.
    ++FBusy;
    FPool.Run(
        std::move(ATaskName), FSync, [work = std::move(AWork)](std::stop_token) { return work(); },
        [this, failure = std::move(AFailureText)](std::pair<bool, unsigned long> AOutcome) {
            --FBusy;
            if (!AOutcome.first && !failure.empty()) ErrorBox(failure + ErrorText(AOutcome.second));
        });
}

void TPMServicesPage::StopService() {
    const TServiceRecord r = FocusedRecord();
    // Repeats the popup's checks so the command does nothing when they no longer hold.
    if (r.Name.empty() || !(r.ControlsAccepted & 1) || Busy()) return;
    std::vector<std::wstring> dependants;
    if (!Confirm(r, L"Do you really want to stop service " + r.DisplayName + L"?",
                 L"Do you really want to stop service\r\n\r\n" + r.DisplayName +
                     L"\r\n\r\nand other services that depend on it?",
                 dependants))
        return;
    // The task gets copies of the name and flag and does not touch the page.
    const std::wstring name = r.Name;
    const bool withDependants = !dependants.empty();
    Run(
        L"SvcStop",
        [name, withDependants] {
            // The stop needs the dependants by service name, in stopping order.
            std::vector<std::wstring> list;
            if (withDependants) list = SvcCollectDependants(name, true, false);
            const bool ok = SvcStopTree(name, list, true);
            // GetLastError is read on the worker right after the stop, so the error code belongs
            // to this attempt.
            return std::pair<bool, unsigned long>(ok, GetLastError());
        },
        L"Service " + name + L" cannot be stopped.\r\n");
}

void TPMServicesPage::RestartService() {
    const TServiceRecord r = FocusedRecord();
    if (r.Name.empty() || !(r.ControlsAccepted & 1) || Busy()) return;
    std::vector<std::wstring> dependants;
    if (!Confirm(r, L"Do you really want to restart service " + r.DisplayName + L"?",
                 L"Do you really want to restart service\r\n\r\n" + r.DisplayName +
                     L"\r\n\r\nand other services that depend on it?",
                 dependants))
        return;
    const std::wstring name = r.Name;
    const bool withDependants = !dependants.empty();
    // A failed restart is not reported.
    Run(L"SvcRestart",
        [name, withDependants] {
            std::vector<std::wstring> list;
            if (withDependants) list = SvcCollectDependants(name, true, false);
            const bool ok = SvcRestartTree(name, list);
            // Read at once on the same thread, although the completion ignores it because the
            // failure text is empty.
            return std::pair<bool, unsigned long>(ok, GetLastError());
        },
        {});
}

void TPMServicesPage::Properties() {
    const TServiceRecord r = FocusedRecord();
    if (r.Name.empty()) return;
    TServiceDetailsHooks hooks;
    hooks.Sync = FSync.get();
    if (FContext.OpenPEViewer)
        hooks.OnPEViewer = [viewer = FContext.OpenPEViewer](const TServiceRecord& A) { viewer(A.ImageName); };
    ShowServiceDetails(FContext.Window, r, FContext.SvcListMon, std::move(hooks));
}

} // namespace vantora
