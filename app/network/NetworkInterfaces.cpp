// The Interfaces sub-page: the adapter list read on a pool task, the traffic of every process-monitor pass
// (list, chart, labels and the header's bars), the internet-access bar and the Wi-Fi panel.
#include <charconv>
#include "app/network/IntfDialog.h"
#include "app/network/NetworkPage.h"
#include "core/text/Format.h"
#include "platform/base/Clipboard.h"
#include "platform/network/InternetProbe.h"
#include "platform/text/UserLocale.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

namespace {

constexpr COLORREF kDownloadColor = RGB(0x00, 0xC0, 0x40);
constexpr COLORREF kUploadColor = RGB(0xFF, 0x80, 0x00);

// "%1.2f kB" in the user's locale.
std::wstring KBText(double AValue) {
    // Uses two decimals and the user's decimal separator, so 1.5 becomes "1.50 kB" in a locale
    // that writes a point.
    return FormatFixed2(AValue, UserLocale()) + L" kB";
}

} // namespace

void TNetworkPage::CreateChart() {
    // The series order matters: SampleTraffic writes download to series 0 and upload to series 1.
    IntfChart.AddSeries({.Title = L"Download", .Color = kDownloadColor});
    IntfChart.AddSeries({.Title = L"Upload", .Color = kUploadColor});
    IntfChart.SetLeftAxisTitle(L"kB");
    IntfChart.SetBottomAxisTitle(L"2 min", true);
}

void TNetworkPage::WireIntfList() {
    // The entries must stay in TIntfColumn order, because OnGetText picks a cell's text by that
    // enum.
    static const TListColumnDef columns[] = {
        {L"Interface", TTextAlign::taLeftJustify, 260, 10, true},
        {L"Download", TTextAlign::taRightJustify, 90, 10, true},
        {L"Upload", TTextAlign::taRightJustify, 90, 10, true},
        {L"IP Address", TTextAlign::taLeftJustify, 110, 10, true},
        {L"Mask", TTextAlign::taLeftJustify, 110, 10, true},
        {L"MAC Address", TTextAlign::taLeftJustify, 120, 10, true},
        {L"Alias", TTextAlign::taLeftJustify, 130, 10, true},
        {L"Speed", TTextAlign::taRightJustify, 90, 10, true},
    };
    IntfList.AddColumns(columns);
    IntfList.ShowButtons = IntfList.ShowTreeLines = false;
    // Rows keep the order of the snapshot's adapters, and each node's value is its adapter's index
    // in FNet.Adapters.
    IntfList.SortOnHeaderClick = false;
    IntfList.SetEmptyText(kRefreshingText);
    IntfList.OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const TAdapter* a = AdapterOf(ANode);
        if (!a) return {};
        // The counters are looked up by the node's adapter index. A zero count leaves the Download
        // or Upload cell empty instead of showing zero.
        const auto [received, sent] = AdapterTraffic(IntfList.Nodes().Value(ANode));
        switch (AColumn) {
        case icInterface:
            return a->Description;
        case icDownload:
            return received ? FormatSize(static_cast<double>(received), UserLocale()) : std::wstring();
        case icUpload:
            return sent ? FormatSize(static_cast<double>(sent), UserLocale()) : std::wstring();
        case icIPAddress:
            return FirstIPv4(*a).Address;
        case icMask:
            return FirstIPv4(*a).Mask;
        case icMACAddress:
            return a->MACAddress;
        case icAlias:
            return a->Alias;
        case icSpeed:
            return FormatLinkSpeed(a->MaxSpeed);
        default:
            return {};
        }
    };
    IntfList.OnGetCellStyle = [this](int ANode, int, TCellStyle& AStyle) {
        // The adapter that reaches the internet is drawn bold.
        AStyle.Bold = static_cast<int>(IntfList.Nodes().Value(ANode)) == FNet.Current;
    };
    IntfList.OnDblClick = [this](int ANode) {
        if (AdapterOf(ANode)) ShowInterfaceDetails();
    };
}

const TAdapter* TNetworkPage::AdapterOf(int ANode) const {
    if (!IntfList.Nodes().Valid(ANode)) return nullptr;
    const std::uint32_t i = IntfList.Nodes().Value(ANode);
    // Yields nullptr for an invalid node or an index beyond the current snapshot's adapters.
    return i < FNet.Adapters.size() ? &FNet.Adapters[i] : nullptr;
}

int TNetworkPage::NodeOfInterface(std::uint32_t AIntfIdx) const {
    const TTreeNodes& nodes = IntfList.Nodes();
    // Searches by the system's interface index, which identifies an adapter across snapshots,
    // unlike its position in the list.
    for (int n = 0; n < nodes.Count(); ++n)
        if (const TAdapter* a = AdapterOf(n); a && a->IntfIdx == AIntfIdx) return n;
    return kNoNode;
}

std::pair<std::uint64_t, std::uint64_t> TNetworkPage::AdapterTraffic(std::size_t AIndex) const {
    // Outside the range, for instance before the first snapshot has loaded, the result is zero
    // received and zero sent.
    return AIndex < FTraffic.size() ? FTraffic[AIndex] : std::pair<std::uint64_t, std::uint64_t>{};
}

void TNetworkPage::RefreshInterfaces(bool ANetworkChanged) {
    if (FIntfLoading) return; // the running read wins; its result rebuilds the list
    FIntfLoading = true;
    FMain.WriteJournal(L"NCC task started");
    // While FIntfLoading is set, this disables Refresh on the Interfaces sub-page.
    UpdateRefreshCommand();
    // The internet test: at most once a minute, and after every change of the network; off with the option.
    const std::uint64_t now = GetTickCount64();
    // Example with the 60000 ms bound: if the last test ran at 100000 ms, a refresh at 130000 ms
    // skips it and one at 160000 ms runs it. With the option off, the flag stays set, so the test
    // runs on the first refresh after the option is turned on.
    FProbePending = FProbePending || ANetworkChanged || now - FLastProbeMs >= ProbeMinIntervalMs;
    // Stays empty unless a test is due, and is then handed to RefreshData in that state.
    TNetworkConfiguration::TInternetProbe probe;
    if (FProbePending && FMain.Setting(L"InternetCheck", true)) {
        FProbePending = false;
        FLastProbeMs = now;
        ++FProbeCount;
        // The URL and timeout are copied into the probe, so the pool task never reads page
        // members.
        probe = [url = ProbeUrl, timeout = ProbeTimeoutMs] { return ProbeInternetAccess(url, timeout); };
    }
    // The task holds its own shared_ptr to the configuration and returns a snapshot by value. The
    // completion passes that snapshot to InterfacesLoaded through FSync.
    FPool.Run(
        L"NCC", FSync,
        [config = FConfig, probe](std::stop_token) {
            config->RefreshData(probe);
            return config->Snapshot();
        },
        [this](TNetworkSnapshot ASnapshot) { InterfacesLoaded(std::move(ASnapshot)); });
}

void TNetworkPage::InterfacesLoaded(TNetworkSnapshot ASnapshot) {
    FNet = std::move(ASnapshot);
    // Traffic starts from the adapters' current counters; the next sample only records them.
    FSampler.Reset();
    // Resized to the new adapter count and refilled from the current counters, so the Download and
    // Upload columns show totals straight away.
    FTraffic.assign(FNet.Adapters.size(), {});
    for (std::size_t i = 0; i < FNet.Adapters.size(); ++i)
        if (const auto t = TNetworkConfiguration::GetTraffic(FNet.Adapters[i].IntfIdx))
            FTraffic[i] = {t->Received, t->Sent};
    std::optional<std::uint32_t> focused;
    // The focus is remembered by interface index, because an adapter's position may differ in the
    // new snapshot.
    if (const TAdapter* a = AdapterOf(IntfList.FocusedNode())) focused = a->IntfIdx;
    IntfList.BeginUpdate();
    IntfList.BeginRebuild();
    int target = kNoNode;
    for (std::size_t i = 0; i < FNet.Adapters.size(); ++i) {
        const int node = IntfList.AddNode(kNoNode, static_cast<std::uint32_t>(i));
        if (focused && FNet.Adapters[i].IntfIdx == *focused) target = node;
    }
    IntfList.EndRebuild();
    // If the focused adapter is gone from the new snapshot, no node is focused.
    if (target != kNoNode) IntfList.Nodes().SetFocused(target);
    IntfList.SetEmptyText(L"");
    IntfList.EndUpdate();
    SetSubCaption(tbNetGen, FShown[0], L"Interfaces (" + std::to_wstring(FNet.Adapters.size()) + L")");
    obIA.SetCaption(FNet.InternetAccess ? L"Internet" : L"");
    // FNet.Current indexes the adapters of this snapshot, and a negative value clears the address.
    FMain.SetCurrentAddress(FNet.Current >= 0
                                ? FirstIPv4(FNet.Adapters[static_cast<std::size_t>(FNet.Current)]).Address
                                : std::wstring());
    FMain.WriteJournal(L"NCC task finished");
    // The flag is cleared before UpdateRefreshCommand, so that call re-enables Refresh.
    FIntfLoading = false;
    UpdateRefreshCommand();
}

void TNetworkPage::ProcessTick(TSysProcMonThread&) {
    SampleTraffic();
}

void TNetworkPage::SampleTraffic() {
    // Only adapters whose operating status counts as connected are queried for counters.
    std::vector<std::uint32_t> connected;
    for (const TAdapter& a : FNet.Adapters)
        if (AdapterConnected(a.OperStatus)) connected.push_back(a.IntfIdx);
    const std::vector<TInterfaceOctets> counters = TNetworkConfiguration::GetTraffic(connected);
    // Counters are matched to adapters by interface index. This keeps FTraffic parallel to
    // FNet.Adapters whatever order the counters come in.
    for (const TInterfaceOctets& t : counters)
        for (std::size_t i = 0; i < FNet.Adapters.size(); ++i)
            if (FNet.Adapters[i].IntfIdx == t.IntfIdx) FTraffic[i] = {t.Received, t.Sent};
    IntfChart.BeginUpdate();
    // After a Reset the sampler only records the counters and returns no rates, so the labels,
    // bars and last chart points keep their previous values for that pass.
    if (const auto rates = FSampler.Sample(counters, GetTickCount64())) {
        lDown.SetCaption(L"Download - " + KBText(rates->DownloadKBps));
        lUp.SetCaption(L"Upload - " + KBText(rates->UploadKBps));
        obDL.SetCaption(KBText(rates->DownloadKBps));
        obUL.SetCaption(KBText(rates->UploadKBps));
        IntfChart.SetLast(0, rates->DownloadKBps);
        IntfChart.SetLast(1, rates->UploadKBps);
    }
    // The chart shifts on every pass, with or without new rates, so each pass is one step of its
    // time axis.
    IntfChart.Shift();
    IntfChart.EndUpdate();
    // The list is repainted only when its rows are visible: this page is active, the Interfaces
    // card is shown, and the list has rows.
    if (IntfList.Nodes().Count() && FMain.pc.ActiveCard() == Index() && SubPage() == nsInterfaces)
        IntfList.Changed();
}

void TNetworkPage::CopyInterfaceText(int ATag) {
    const TAdapter* a = AdapterOf(IntfList.FocusedNode());
    if (!a) return;
    // Tag 0 copies the description, 1 the first IPv4 address, and any other tag the MAC address.
    const std::wstring text = ATag == 0 ? a->Description : ATag == 1 ? FirstIPv4(*a).Address : a->MACAddress;
    CopyTextToClipboard(FMain.Handle(), text);
}

void TNetworkPage::ShowInterfaceDetails() {
    if (const TAdapter* a = AdapterOf(IntfList.FocusedNode())) {
        const TAdapter copy = *a; // the list may be rebuilt while the dialog is open
        ShowInterfaceDialog(&FMain, copy);
    }
}

// ---- Wi-Fi

void TNetworkPage::RefreshWiFi() {
    // Without a source the panel keeps its current state.
    if (!FWiFi) return;
    FPool.Run(
        L"WiFi", FSync,
        [source = FWiFi](std::stop_token) -> std::optional<TWiFiConnection> {
            // A source that reports itself unavailable yields no connection, which hides the
            // panel.
            if (!source->Available()) return std::nullopt;
            return source->ConnectedNetwork();
        },
        [this](std::optional<TWiFiConnection> AConnection) { ShowWiFi(std::move(AConnection)); });
}

void TNetworkPage::ShowWiFi(std::optional<TWiFiConnection> AConnection) {
    FWiFiConn = std::move(AConnection);
    // When there is no connection, the labels keep their old text, but the panel is hidden.
    if (FWiFiConn) {
        lWifi.SetCaption(FWiFiConn->SSID);
        lWifiDetail.SetCaption(WiFiDetailText(*FWiFiConn, UserLocale()));
        lWiFiIntf.SetCaption(WiFiInterfaceText(*FWiFiConn));
    }
    pWiFi.SetVisible(FWiFiConn.has_value());
    acShowNetKey->SetEnabled(FWiFiConn.has_value());
}

void TNetworkPage::ShowNetworkKey() {
    if (!FWiFiConn || !FWiFi) return;
    // A copy, so the boxes below keep using the network that was asked about even if ShowWiFi
    // replaces FWiFiConn while a box is open.
    const TWiFiConnection conn = *FWiFiConn;
    // The system hands out keys in plain text to elevated callers only; asking without would show nothing.
    if (!IsElevated || !IsElevated()) {
        WarningBox(L"The network key can be shown only when the program runs with administrator privileges.");
        return;
    }
    if (!ConfirmBox(L"The key of the wireless network \"" + conn.SSID +
                    L"\" will be shown on the screen.\r\nAre you sure you want to continue?"))
        return;
    // The key goes into the box and nowhere else: not the journal, not the log, not the clipboard.
    std::optional<std::wstring> key = FWiFi->ProfileKey(conn);
    // An unreadable key shows an error instead of an empty box.
    if (!key) {
        ErrorBox(L"Network key of " + conn.SSID + L" cannot be read.");
        return;
    }
    InfoBox(*key, NetworkKeyCaption(conn));
    // Overwrites the key's characters before the string frees its buffer.
    SecureZeroMemory(key->data(), key->size() * sizeof(wchar_t));
}

} // namespace vantora
