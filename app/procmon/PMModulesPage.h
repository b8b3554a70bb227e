#pragma once
// The Modules page: the modules of the watched process, filtered by name, the image's own row in bold, with
// PE Viewer (also double-click) and Properties for the focused module.
#include <optional>
#include "app/procmon/PMPage.h"
#include "app/procmon/PMPageParts.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Panel.h"

namespace vantora {

class TPMModulesPage : public TPMPage {
public:
    explicit TPMModulesPage(const TPMContext& AContext) : FContext(AContext) {}
    std::wstring Caption() const override { return L"Modules"; }
    void Create(TPanel& ACard) override;
    void Refresh(const TProcessRecord& ARecord, bool AShown) override;
    void Shown(const TProcessRecord& ARecord) override;
    bool HasFilter() const override { return true; }
    void FilterChanged(const std::wstring& AText) override;
    TTreeList* ShownList() override { return ModuleList ? &*ModuleList : nullptr; }

    // Rebuilds the list from the record's module list (nothing while the record has none).
    void RefreshModuleList(const TProcessRecord& ARecord);
    const TModuleRecord* FocusedModule() const;
    // The row menu's state for the focused row.
    void PopupMenuPopup();

    std::optional<TTreeList> ModuleList;
    TPopupMenu PopupMenu;
    TMenuItem* mmPEViewer = nullptr;
    TMenuItem* mmProperties = nullptr;

private:
    void Rebuild();

    TPMContext FContext;
    TPMRecordList<TModuleRecord> FModules;
    std::wstring FImageName;
    std::wstring FFilter;
};

} // namespace vantora
