// The Connections sub-page: each pass of the connection monitor is copied, completed with the owning
// processes and the host names (the monitor's records with it, so that the process windows see them), and
// shown in NCList with the name filter; the focused connection is found again after each rebuild and shown
// in the details panel.
#include <unordered_map>
#include "app/main/ProcessWindows.h"
#include "app/network/NetworkPage.h"
#include "core/network/ConnectionColumns.h"
#include "core/files/VersionInfo.h"
#include "platform/base/Clipboard.h"
#include "ui/paint/Theme.h"

namespace vantora {

void TNetworkPage::WireNCList() {
    NCList.AddColumns(kConnectionColumns);
    NCList.Images = &FMain.ilSmall;
    iNC.Images = &FMain.ilLarge;
    NCList.ShowButtons = NCList.ShowTreeLines = false;
    NCList.SetEmptyText(kRefreshingText);
    NCList.SetSort(ncProcess, 0);
    eNCLA.SetReadOnly(true);
    eNCRA.SetReadOnly(true);
    NCList.OnGetText = [this](int ANode, int AColumn) {
        const TNetConRecord* r = ConnectionOf(ANode);
        return r ? ConnectionColumnText(*r, AColumn) : std::wstring();
    };
    NCList.OnGetImageIndex = [this](int ANode) {
        // A row whose process was not found has no icon (not the first icon of the system's list).
        const TNetConRecord* r = ConnectionOf(ANode);
        return r && !r->ProcessName.empty() ? r->_ImageIndex : -1;
    };
    NCList.OnAfterCellPaint = [this](HDC ADC, int ANode, int AColumn, const RECT& ACell) {
        if (AColumn != ncVirusTotal) return;
        const TNetConRecord* r = ConnectionOf(ANode);
        const TProcessRecord* p = r ? FindProcess(r->PID) : nullptr;
        if (!p) return;
        const TThemePalette& palette = TTheme::Instance().Palette();
        const bool selected = NCList.Nodes().Selected(ANode);
        FMain.Reputation().PaintCell(
            ADC, ACell, p->SHA1,
            static_cast<COLORREF>(selected ? palette.SelectionText : palette.WindowText));
    };
    NCList.OnFocusChanged = [this](int) { ConnectionFocusChanged(); };
    NCList.OnDblClick = [this](int ANode) {
        if (ConnectionOf(ANode)) MonitorConnection();
    };
}

const TNetConRecord* TNetworkPage::ConnectionOf(int ANode) const {
    if (!NCList.Nodes().Valid(ANode)) return nullptr;
    const std::uint32_t i = NCList.Nodes().Value(ANode);
    return i < FNCL.size() ? &FNCL[i] : nullptr;
}

void TNetworkPage::ConnectionTick(TNetConMonThread& AMonitor) {
    RebuildConnections(AMonitor);
}

void TNetworkPage::RebuildConnections(TNetConMonThread& AMonitor) {
    AMonitor.GetList(FNCL);
    // The owners from the window's copy of the process list, found by PID once per pass; each owner's
    // version information is copied once and shared by its rows.
    if (const TProcessListCopy& list = FMain.ProcessList())
        for (const TProcessRecord& r : *list)
            FOwners.emplace(r.PID, TOwnerSlot{&r, {}});
    FNames.Complete(AMonitor, FNCL, [this](std::uint32_t APID) -> const TConnectionOwner* {
        const auto it = FOwners.find(APID);
        if (it == FOwners.end()) return nullptr;
        TOwnerSlot& slot = it->second;
        if (!slot.Owner.VersionInfo) {
            slot.Owner = {slot.Process->Name, std::make_shared<const TVersionInfo>(slot.Process->VersionInfo),
                          slot.Process->_ImageIndex};
        }
        return &slot.Owner;
    });
    FOwners.clear(); // its process pointers are only good for this pass
    SetSubCaption(tbNetCon, FShown[1], L"Connections (" + std::to_wstring(FNCL.size()) + L")");
    RebuildNCList();
}

void TNetworkPage::RebuildNCList() {
    TTreeNodes& nodes = NCList.Nodes();
    const int topRow = nodes.TopRow();
    const std::wstring& filter = FilterText();
    NCList.BeginUpdate();
    NCList.BeginRebuild();
    int target = kNoNode;
    for (std::size_t i = 0; i < FNCL.size(); ++i) {
        const int node = NCList.AddNode(kNoNode, static_cast<std::uint32_t>(i));
        if (!ConnectionPassesFilter(FNCL[i], filter)) {
            nodes.SetHidden(node, true);
            continue;
        }
        if (target == kNoNode && FLNCR && SameConnection(FNCL[i], *FLNCR)) target = node;
    }
    NCList.EndRebuild();
    if (target != kNoNode) {
        nodes.SetFocused(target);
        nodes.ClearSelection();
        nodes.SetSelected(target, true);
    } else {
        nodes.SetFocused(kNoNode);
        FLNCR.reset();
    }
    nodes.SetTopRow(topRow);
    if (FilterChanged() && target != kNoNode) nodes.ScrollIntoView(nodes.RowOf(target), true);
    FilterUsed();
    if (!FNCFilled) {
        FNCFilled = true;
        NCList.SetEmptyText(L"");
    }
    NCList.EndUpdate();
    ConnectionFocusChanged();
}

void TNetworkPage::ConnectionFocusChanged() {
    const TNetConRecord* r = FocusedConnection();
    const bool active = r && FMain.pc.ActiveCard() == Index();
    acNetCopy->SetEnabled(active);
    acNetProcMon->SetEnabled(active);
    if (r) FLNCR = *r;
    if (NCPanel.Visible() != (r != nullptr)) NCPanel.SetVisible(r != nullptr);
    if (!r) return;
    iNC.SetImageIndex(r->ProcessName.empty() ? -1 : r->_ImageIndex);
    std::wstring desc = VersionOf(*r).GetFullDesc(true);
    if (desc != FShown[2]) lNCDesc.SetCaption(FShown[2] = std::move(desc));
    std::wstring company = VersionOf(*r).GetCompany();
    if (company != FShown[3]) lNCCompany.SetCaption(FShown[3] = std::move(company));
    std::wstring local = EndpointText(r->LocalAddressString, r->LocalPort);
    if (local != FShown[4]) eNCLA.SetText(FShown[4] = std::move(local));
    std::wstring remote = EndpointText(r->RemoteAddressString, r->RemotePort);
    if (remote != FShown[5]) eNCRA.SetText(FShown[5] = std::move(remote));
}

void TNetworkPage::CopyRemoteAddress() {
    if (const TNetConRecord* r = FocusedConnection())
        CopyTextToClipboard(FMain.Handle(), RemoteAddressCopyText(*r));
}

void TNetworkPage::MonitorConnection() {
    const TNetConRecord* r = FocusedConnection();
    if (!r) return;
    if (const TProcessRecord* p = FindProcess(r->PID))
        ShowProcessMonitor(&FMain, *p, FMain.ServiceMonitor(), FMain.ConnectionMonitor());
}

} // namespace vantora
