#pragma once
// The Handles page: the handles of the watched process, filtered by name; double-click copies a handle's
// name, "Close" (Delete) closes the focused handle inside the process after a warning, once the handle is
// found still to be the object the row shows.
#include <optional>
#include <set>
#include "app/procmon/PMPage.h"
#include "app/procmon/PMPageParts.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Panel.h"

namespace vantora {

class TPMHandlesPage : public TPMPage {
public:
    explicit TPMHandlesPage(const TPMContext& AContext) : FContext(AContext) {}
    std::wstring Caption() const override { return L"Handles"; }
    void Create(TPanel& ACard) override;
    void Refresh(const TProcessRecord& ARecord, bool AShown) override;
    void Shown(const TProcessRecord& ARecord) override;
    bool HasFilter() const override { return true; }
    void FilterChanged(const std::wstring& AText) override;
    TTreeList* ShownList() override { return HandleList ? &*HandleList : nullptr; }
    void ProcessEnded() override { FEnded = true; }

    // Rebuilds the list from the record's handle list (nothing while the record has none).
    void RefreshHandleList(const TProcessRecord& ARecord);
    const THandleRecord* FocusedHandle() const;
    void PopupMenuPopup();
    // "Close": the warning, then the checked close of the focused handle.
    void mmCloseClick();

    std::optional<TTreeList> HandleList;
    TPopupMenu PopupMenu;
    TMenuItem* mmClose = nullptr;

private:
    void Rebuild();

    TPMContext FContext;
    TPMRecordList<THandleRecord> FHandles;
    std::uint32_t FPID = 0;
    bool FReachable = false, FEnded = false;
    std::wstring FFilter;
    // Handles closed from the page: hidden until the engine's next pass no longer lists them.
    std::set<NativeUInt> FClosed;
};

} // namespace vantora
