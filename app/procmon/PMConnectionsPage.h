#pragma once
// The Connections page: the process's TCP and UDP endpoints from the connection monitor, refreshed on every
// tick whatever page shows; the focused connection stays focused across refreshes and its two endpoints show
// below the list. The tab shows only while there are connections, captioned with their count.
#include <optional>
#include "app/procmon/PMPage.h"
#include "app/procmon/PMPageParts.h"
#include "core/network/NetConRecord.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"

namespace vantora {

class TPMConnectionsPage : public TPMPage {
public:
    explicit TPMConnectionsPage(const TPMContext& AContext) : FContext(AContext) {}
    std::wstring Caption() const override;
    bool TabVisible() const override { return !FConnections.Items.empty(); }
    void Create(TPanel& ACard) override;
    void Refresh(const TProcessRecord& ARecord, bool AShown) override;
    TTreeList* ShownList() override { return NCList ? &*NCList : nullptr; }

    // Asks the connection monitor for the process's connections and rebuilds the list.
    void RefreshNCList(std::uint32_t APID);
    const TNetConRecord* FocusedConnection() const;
    void CopyRemoteAddress();

    std::optional<TTreeList> NCList;
    std::optional<TPanel> pDetails;
    std::optional<TLabel> lLocal, lRemote;
    std::optional<TEdit> eLocal, eRemote;
    TPopupMenu PopupMenu;
    TMenuItem* mmCopyRemote = nullptr;

private:
    void FocusChanged();

    TPMContext FContext;
    TPMRecordList<TNetConRecord> FConnections;
    std::optional<TNetConRecord> FLNCR; // the connection focused last
};

} // namespace vantora
