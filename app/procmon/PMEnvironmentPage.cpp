#include "app/procmon/PMEnvironmentPage.h"
#include "core/text/CompareSmart.h"
#include "app/procmon/PMReads.h"
#include "platform/text/UserLocale.h"

namespace vantora {

std::wstring TPMEnvironmentPage::Caption() const {
    return L"Environment (" + std::to_wstring(FVariables.Items.size()) + L")";
}

void TPMEnvironmentPage::Create(TPanel& ACard) {
    pBottom.emplace(&ACard, TControlArgs{.Height = 110, .Align = TAlign::alBottom, .Name = L"pEnvBottom"});
    pButtons.emplace(&*pBottom,
                     TControlArgs{.Height = 33, .Align = TAlign::alBottom, .Name = L"pEnvButtons"});
    bRefresh.emplace(
        &*pButtons,
        TControlArgs{.Caption = L"Refresh", .X = 4, .Y = 4, .Width = 80, .Height = 25, .Name = L"bRefresh"});
    bRefresh->OnClick = [this] { RefreshEnvironment(true); };
    mValue.emplace(&*pBottom, TControlArgs{.Align = TAlign::alClient, .Name = L"mValue"},
                   ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL);

    EnvList.emplace(&ACard, TControlArgs{.Align = TAlign::alClient, .Name = L"EnvList"});
    MakeFlatList(*EnvList);
    EnvList->AddColumn(L"Variable", 180);
    EnvList->AddColumn(L"Value", 420);
    EnvList->SetSort(0, 0);
    EnvList->OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const TEnvironmentEntry* e = FVariables.RecordOf(*EnvList, ANode);
        if (!e) return {};
        return AColumn == 0 ? e->Name : e->Value;
    };
    EnvList->OnCompare = [this](int A, int B, int AColumn) {
        return CompareSmart(EnvList->OnGetText(A, AColumn), EnvList->OnGetText(B, AColumn), UserLocale());
    };
    EnvList->OnFocusChanged = [this](int) { FocusChanged(); };
}

void TPMEnvironmentPage::Refresh(const TProcessRecord& ARecord, bool /*AShown*/) {
    FRecord.PID = ARecord.PID;
    FRecord.Platform = ARecord.Platform;
    FRecord.CreationTime = ARecord.CreationTime;
    if (FFilled || !EnvList) return;
    FFilled = true;
    // The engine read the environment when it first saw the process; a record without it (the read failed
    // then, or came too early) has it read now, off the UI thread.
    if (ARecord.Environment.empty())
        RefreshEnvironment(true);
    else
        Fill(SplitEnvironmentText(ARecord.Environment));
}

void TPMEnvironmentPage::ProcessEnded() {
    FEnded = true;
    if (bRefresh) bRefresh->SetEnabled(false);
}

void TPMEnvironmentPage::RefreshEnvironment(bool AForceRefresh) {
    if (!EnvList) return;
    if (!AForceRefresh) {
        Fill(std::move(FVariables.Items));
        return;
    }
    // Read on the pool: a process that does not answer must not hold up the window. A later read wins
    // over an earlier one that comes back after it.
    const std::uint64_t serial = ++FReadSerial;
    bRefresh->SetEnabled(false);
    PMReadTasks().Run(
        L"PMEnvironment", FContext.Sync,
        [reads = PMReadsOr(FContext.Reads), record = FRecord](std::stop_token) {
            return reads->Environment(record);
        },
        [this, serial](std::optional<std::vector<TEnvironmentEntry>> AEntries) {
            if (serial != FReadSerial) return;
            bRefresh->SetEnabled(!FEnded);
            // A read that failed leaves the list as it is.
            if (!AEntries) return;
            Fill(std::move(*AEntries));
            if (FContext.TabsChanged) FContext.TabsChanged();
        });
}

void TPMEnvironmentPage::Fill(std::vector<TEnvironmentEntry> AEntries) {
    FVariables.Show(*EnvList, std::move(AEntries));
    // The first row is focused and shown, whatever was focused before.
    if (EnvList->Nodes().Count() > 0) {
        const int first = EnvList->Nodes().NodeAt(0);
        EnvList->SetFocusedNode(first);
    }
    FocusChanged();
}

void TPMEnvironmentPage::FocusChanged() {
    const TEnvironmentEntry* e = FVariables.RecordOf(*EnvList, EnvList->FocusedNode());
    mValue->SetText(e ? e->Value : std::wstring());
}

} // namespace vantora
