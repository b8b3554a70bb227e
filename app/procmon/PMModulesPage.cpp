/*
 * Shows the watched process's modules as a sortable, name-filtered flat list, with the process
 * image's row in bold. Each refresh copies the engine's module list into FModules under the engine
 * lock. Rebuild then makes one node for each module that passes the filter, and each node holds
 * its record's index. The row menu opens the focused module in the PE viewer or shows its file
 * properties. PE Viewer is the default item and the double-click action, and both items need a
 * focused row.
 */
#include "app/procmon/PMModulesPage.h"
#include "platform/process/ProcessLauncher.h"
#include "core/procmon/PMPageTexts.h"
#include "core/text/FilterText.h"
#include "ui/window/Form.h"

namespace vantora {

void TPMModulesPage::Create(TPanel& ACard) {
    ModuleList.emplace(&ACard, TControlArgs{.Align = TAlign::alClient, .Name = L"ModList"});
    TTreeList& list = *ModuleList;
    MakeFlatList(list);
    list.AddColumn(L"Name", 190);
    list.AddColumn(L"Base Address", 120, TTextAlign::taRightJustify);
    list.AddColumn(L"Size", 80, TTextAlign::taRightJustify);
    list.AddColumn(L"Version", 110);
    list.AddColumn(L"Description", 250);
    list.SetEmptyText(L"Refreshing...please wait");
    list.SetSort(pmcName, 0);
    list.OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const TModuleRecord* m = FModules.RecordOf(*ModuleList, ANode);
        return m ? ModuleCellText(*m, AColumn) : std::wstring();
    };
    list.OnCompare = [this](int A, int B, int AColumn) {
        const TModuleRecord *a = FModules.RecordOf(*ModuleList, A), *b = FModules.RecordOf(*ModuleList, B);
        return a && b ? CompareModules(*a, *b, AColumn) : 0;
    };
    // The focused module is found again by its base address.
    list.OnGetKey = [this](std::uint32_t AValue) -> std::uint64_t {
        // An index out of range yields key 0.
        return AValue < FModules.Items.size() ? std::uint64_t(FModules.Items[AValue].BaseAddress) : 0;
    };
    list.OnGetCellStyle = [this](int ANode, int, TCellStyle& AStyle) {
        if (const TModuleRecord* m = FModules.RecordOf(*ModuleList, ANode))
            AStyle.Bold = IsImageModule(*m, FImageName);
    };
    mmPEViewer = &PopupMenu.Add(L"PE Viewer", [this] {
        // Does nothing when the context has no OpenPEViewer.
        if (const TModuleRecord* m = FocusedModule(); m && FContext.OpenPEViewer)
            FContext.OpenPEViewer(m->ImageName);
    });
    mmPEViewer->Default = true; // what a double-click on a module does
    mmProperties = &PopupMenu.Add(L"Properties", [this] {
        if (const TModuleRecord* m = FocusedModule())
            ShowFileProperties(FContext.Window ? FContext.Window->Handle() : nullptr, m->ImageName);
    });
    PopupMenu.OnPopup = [this] { PopupMenuPopup(); };
    list.PopupMenu = &PopupMenu;
    list.OnDblClick = [this](int) {
        // Runs the menu's enable check first, so a double-click with no focused row does nothing.
        PopupMenuPopup();
        if (mmPEViewer->Enabled()) mmPEViewer->OnClick();
    };
}

const TModuleRecord* TPMModulesPage::FocusedModule() const {
    return ModuleList ? FModules.RecordOf(*ModuleList, ModuleList->FocusedNode()) : nullptr;
}

void TPMModulesPage::PopupMenuPopup() {
    const bool focused = FocusedModule() != nullptr;
    mmPEViewer->SetEnabled(focused);
    mmProperties->SetEnabled(focused);
}

void TPMModulesPage::Refresh(const TProcessRecord& ARecord, bool AShown) {
    // Hidden pages skip the copy; Shown fills the list when it is still empty.
    if (AShown) RefreshModuleList(ARecord);
}

void TPMModulesPage::Shown(const TProcessRecord& ARecord) {
    if (ModuleList && ModuleList->Nodes().Count() == 0) RefreshModuleList(ARecord);
}

void TPMModulesPage::FilterChanged(const std::wstring& AText) {
    if (StoreFilterText(FFilter, AText) && ModuleList) Rebuild();
}

void TPMModulesPage::RefreshModuleList(const TProcessRecord& ARecord) {
    if (!ModuleList) return;
    std::optional<TModuleList> modules = CopyEngineList(FContext.ProcMon, ARecord.ModuleList);
    // A record without a module list changes nothing and leaves the "Refreshing" text.
    if (!modules) return;
    TPMHourglass hourglass;
    FImageName = ARecord.ImageName;
    FModules.Items = std::move(*modules);
    Rebuild();
    // Set after the first fill, so from then on an empty list reads as not retrievable rather than
    // still loading.
    ModuleList->SetEmptyText(L"Modules cannot be retrieved for this process");
}

void TPMModulesPage::Rebuild() {
    // Show takes Items by value and stores it back; the filter hides nodes, not records.
    FModules.Show(*ModuleList, std::move(FModules.Items),
                  [this](const TModuleRecord& AModule) { return MatchesFilter(FFilter, AModule.Name); });
}

} // namespace vantora
