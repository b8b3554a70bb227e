#pragma once
// The Token page: the process's user and SIDs, its elevation, virtualization and integrity, and the lists
// of its groups and privileges. Filled the first time it is shown (the token's groups do not change).
#include <optional>
#include "app/procmon/PMPage.h"
#include "app/procmon/PMPageParts.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"

namespace vantora {

class TPMTokenPage : public TPMPage {
public:
    explicit TPMTokenPage(const TPMContext& AContext) : FContext(AContext) {}
    std::wstring Caption() const override { return L"Token"; }
    void Create(TPanel& ACard) override;
    void Refresh(const TProcessRecord& ARecord, bool AShown) override;
    void Shown(const TProcessRecord& ARecord) override;
    TTreeList* ShownList() override;
    TTreeList* LayoutList() override { return nullptr; } // its lists keep no layout

    // Fills the page from the record and the process's token (once: while the group list is empty).
    void RefreshToken(const TProcessRecord& ARecord);

    std::optional<TPanel> pInfo;
    std::optional<TLabel> lUser, lUserSID, lAppContainerSID, lElevated, lVirtualized, lIntegrity;
    std::optional<TTreeList> GroupList, PrivilegeList;

private:
    TPMContext FContext;
    TPMRecordList<TTokenGroupInfo> FGroups;
    TPMRecordList<TPrivilegeInfo> FPrivileges;
};

} // namespace vantora
