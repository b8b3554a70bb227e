#include "app/procmon/PMEnvironmentPage.h"
#include "core/text/CompareSmart.h"
#include "engine/ProcessDetails.h"
#include "platform/process/ProcessMemory.h"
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
    FRecord._CreateFileTime = ARecord._CreateFileTime;
    if (FFilled || !EnvList) return;
    FFilled = true;
    Fill(SplitEnvironmentText(ARecord.Environment));
}

void TPMEnvironmentPage::ProcessEnded() {
    if (bRefresh) bRefresh->SetEnabled(false);
}

void TPMEnvironmentPage::RefreshEnvironment(bool AForceRefresh) {
    if (!EnvList) return;
    if (!AForceRefresh) {
        Fill(std::move(FVariables.Items));
        return;
    }
    // The 32-bit build cannot read a 64-bit process's blocks: the list stays as it is.
    if (!StartupBlocksReadable(FRecord.Platform)) return;
    TPMHourglass hourglass;
    const TKernelHandle process = OpenRecordProcess(FRecord, PROCESS_VM_READ | PROCESS_QUERY_INFORMATION);
    if (!process) return;
    std::vector<std::wstring> lines;
    GetProcessEnvironment(FRecord.PID, process.Get(), lines);
    std::vector<TEnvironmentEntry> entries;
    entries.reserve(lines.size());
    for (const std::wstring& line : lines)
        entries.push_back(SplitEnvironmentLine(line));
    Fill(std::move(entries));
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
