/*
 * Shows a process's network connections in the monitor window: Create builds the list from a slice
 * of the shared connection columns, a hidden endpoint panel and a copy menu. Each Refresh asks the
 * connection monitor for the process's connections, rebuilds the list only when they changed, and
 * refocuses the connection focused before; FocusChanged keeps FLNCR and the endpoint boxes in step
 * with the focus.
 */
#include "app/procmon/PMConnectionsPage.h"
#include "core/network/ConnectionColumns.h"
#include "core/procmon/PMPageTexts.h"
#include "engine/NetConMon.h"
#include "platform/base/Clipboard.h"
#include "ui/window/Form.h"

namespace vantora {

namespace {

// The page's columns are the connection columns from the local address to the status.
constexpr int kFirstColumn = ncLocalAddress;
// Inclusive of both ends, so the subspan below takes every column from ncLocalAddress through
// ncStatus.
constexpr int kColumnCount = ncStatus - ncLocalAddress + 1;

} // namespace

std::wstring TPMConnectionsPage::Caption() const {
    return L"Connections (" + std::to_wstring(FConnections.Items.size()) + L")";
}

void TPMConnectionsPage::Create(TPanel& ACard) {
    pDetails.emplace(&ACard, TControlArgs{.Height = 58, .Align = TAlign::alBottom, .Name = L"pNCDetails"});
    lLocal.emplace(
        &*pDetails,
        TControlArgs{
            .Caption = L"Local address", .X = 8, .Y = 6, .Width = 200, .Height = 16, .Name = L"lLocal"});
    lRemote.emplace(
        &*pDetails,
        TControlArgs{
            .Caption = L"Remote address", .X = 260, .Y = 6, .Width = 200, .Height = 16, .Name = L"lRemote"});
    eLocal.emplace(&*pDetails, TControlArgs{.X = 8, .Y = 24, .Width = 240, .Height = 22, .Name = L"eLocal"});
    eRemote.emplace(&*pDetails,
                    TControlArgs{.X = 260, .Y = 24, .Width = 240, .Height = 22, .Name = L"eRemote"});
    eLocal->SetReadOnly(true);
    eRemote->SetReadOnly(true);
    // Hidden until a connection is focused; FocusChanged shows it.
    pDetails->SetVisible(false);

    NCList.emplace(&ACard, TControlArgs{.Align = TAlign::alClient, .Name = L"NCList"});
    NCList->AddColumns(std::span(kConnectionColumns).subspan(kFirstColumn, kColumnCount));
    MakeFlatList(*NCList);
    // Every column shows here, the port columns wide enough for their captions and the sort mark.
    for (int c = 0; c < kColumnCount; ++c)
        NCList->SetColumnVisible(c, true);
    // Widths are indexed within the page's slice, hence the subtraction of kFirstColumn.
    NCList->SetColumnWidth(ncLocalPort - kFirstColumn, 85);
    NCList->SetColumnWidth(ncRemotePort - kFirstColumn, 95);
    // A node without a record gets empty text, and the column index is shifted back to the shared
    // column id.
    NCList->OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const TNetConRecord* r = FConnections.RecordOf(*NCList, ANode);
        return r ? ConnectionColumnText(*r, AColumn + kFirstColumn) : std::wstring();
    };
    NCList->OnCompare = [this](int A, int B, int AColumn) {
        const TNetConRecord *a = FConnections.RecordOf(*NCList, A), *b = FConnections.RecordOf(*NCList, B);
        return a && b ? CompareConnectionCells(*a, *b, AColumn + kFirstColumn) : 0;
    };
    NCList->OnFocusChanged = [this](int) { FocusChanged(); };
    mmCopyRemote = &PopupMenu.Add(L"Copy remote address", [this] { CopyRemoteAddress(); });
    // The copy item is enabled only while a connection is focused, checked each time the menu
    // opens.
    PopupMenu.OnPopup = [this] { mmCopyRemote->SetEnabled(FocusedConnection() != nullptr); };
    NCList->PopupMenu = &PopupMenu;
}

void TPMConnectionsPage::Refresh(const TProcessRecord& ARecord, bool /*AShown*/) {
    RefreshNCList(ARecord.PID);
}

const TNetConRecord* TPMConnectionsPage::FocusedConnection() const {
    return NCList ? FConnections.RecordOf(*NCList, NCList->FocusedNode()) : nullptr;
}

void TPMConnectionsPage::RefreshNCList(std::uint32_t APID) {
    if (!NCList) return;
    TNetConnections list;
    // Without a connection monitor, an empty list is shown.
    if (FContext.NetConMon) list = FContext.NetConMon->GetProcessConnections(APID);
    // When the list already shows these connections nothing is rebuilt, so the focus is left as it
    // is.
    if (FConnections.Shows(*NCList, list)) return;
    // Copied before Show, because Show may change the focus and with it FLNCR.
    const std::optional<TNetConRecord> last = FLNCR;
    FConnections.Show(*NCList, std::move(list));
    int found = kNoNode;
    if (last)
        for (int row = 0; row < NCList->Nodes().RowCount() && found == kNoNode; ++row) {
            const int node = NCList->Nodes().NodeAt(row);
            if (const TNetConRecord* r = FConnections.RecordOf(*NCList, node); r && SameConnection(*r, *last))
                found = node;
        }
    if (found != kNoNode)
        NCList->SetFocusedNode(found, false);
    else
        FLNCR.reset();
    // Called whether or not a node was found, to refill or hide the endpoint panel.
    FocusChanged();
}

void TPMConnectionsPage::FocusChanged() {
    const TNetConRecord* r = FocusedConnection();
    if (r) {
        FLNCR = *r;
        eLocal->SetText(EndpointText(r->LocalAddressString, r->LocalPort));
        eRemote->SetText(EndpointText(r->RemoteAddressString, r->RemotePort));
    }
    // With nothing focused FLNCR keeps the last connection, so a refresh can still refocus it.
    pDetails->SetVisible(r != nullptr);
}

void TPMConnectionsPage::CopyRemoteAddress() {
    if (const TNetConRecord* r = FocusedConnection())
        CopyTextToClipboard(FContext.Window ? FContext.Window->Handle() : nullptr, RemoteAddressCopyText(*r));
}

} // namespace vantora
