// The Network page of a running main window: the test's own sockets on 127.0.0.1 and ::1 in the
// Connections list with their process, the focus and the filter; the loopback adapter with counters that
// rise while the test sends over loopback; the internet-access bar against a server of the test's own; the
// Wi-Fi panel from a fake source and "Show Network Key"; screenshots of both sub-pages and the interface
// dialog, light and dark.
#include <gtest/gtest.h>
#include "tests/support/LoopbackSockets.h"
#include <windows.h>
#include "app/network/IntfDialog.h"
#include "app/network/NetworkPage.h"
#include "core/network/ConnectionColumns.h"
#include "platform/base/Clipboard.h"
#include "platform/text/UserLocale.h"
#include "tests/app/DialogDriver.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ClipboardText.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/Theme.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// The visible TCP node of family AFamily with these ports (and, when given, of process APID), or kNoNode.
int NetPageNodeOf(const TNetworkPage& APage, std::uint32_t ALocalPort, std::uint32_t ARemotePort,
                  std::int32_t AFamily, std::optional<std::uint32_t> APID = std::nullopt) {
    const TTreeNodes& nodes = APage.NCList.Nodes();
    for (int n = 0; n < nodes.Count(); ++n) {
        const TNetConRecord* r = APage.ConnectionOf(n);
        if (r && !nodes.Hidden(n) && r->LocalPort == ALocalPort && r->RemotePort == ARemotePort &&
            r->Typ == AFamily && r->Protocol == L"TCP" && (!APID || r->PID == *APID))
            return n;
    }
    return kNoNode;
}

// Owner tables of the test's own: Wine's tables carry no owning process (every row has PID 0), so the
// completion with the process is shown on rows that name this process.
struct TNetPageTables : IConnectionSource {
    std::vector<TConnectionRow> Tcp4, Tcp6;
    std::optional<std::vector<TConnectionRow>> Read(TConnectionTable ATable) override {
        if (ATable == TConnectionTable::ctTcp4) return Tcp4;
        if (ATable == TConnectionTable::ctTcp6) return Tcp6;
        return std::vector<TConnectionRow>{};
    }
    static TConnectionRow Listening(std::uint16_t APort) {
        TConnectionRow r;
        r.PID = GetCurrentProcessId();
        r.LocalPort = std::uint32_t(htons(APort));
        r.State = 2;
        return r;
    }
};

// The TCP rows with their processes and ports, for a failure's message.
std::string NetPageTcpRows(const TNetworkPage& APage) {
    std::string text = "rows " + std::to_string(APage.NCList.Nodes().Count()) + ":";
    for (const TNetConRecord& r : APage.Connections())
        if (r.Protocol == L"TCP")
            text += " [" + std::to_string(r.PID) + " " + std::string(r.Protocol.begin(), r.Protocol.end()) +
                    std::to_string(r.Typ) + " " + std::to_string(r.LocalPort) + "->" +
                    std::to_string(r.RemotePort) + " name " + std::to_string(r.ProcessName.size()) + "]";
    return text;
}

std::wstring NetPageCell(const TNetworkPage& APage, int ANode, int AColumn) {
    return APage.NCList.OnGetText(ANode, AColumn);
}

struct TNetPageFakeWiFi : IWiFiSource {
    bool Available() override { return true; }
    std::optional<TWiFiConnection> ConnectedNetwork() override { return Connection; }
    std::optional<std::wstring> ProfileKey(const TWiFiConnection&) override {
        ++KeyReads;
        return std::wstring(L"s3cret-key-42");
    }
    std::optional<TWiFiConnection> Connection;
    std::atomic<int> KeyReads{0};
};

std::wstring NetPageProcessName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring p = path;
    return p.substr(p.find_last_of(L'\\') + 1);
}

} // namespace

TEST(NetworkPage, ConnectionsListTheTestsLoopbackSocketsWithTheirProcess) {
    TWinsock winsock;
    TLoopbackListener v4(AF_INET), v6(AF_INET6);
    ASSERT_NE(v4.Port, 0);
    ASSERT_NE(v6.Port, 0);
    auto [client, server] = v4.Connect();
    ASSERT_TRUE(client);
    const std::uint16_t clientPort = TLoopbackListener::LocalPort(client);

    TMainWindowFixture fx({}, L"vantora_netpage_test");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TNetworkPage& page = *wnd->FindPage<TNetworkPage>();
    wnd->Start();
    wnd->SelectPage(mpNet);
    page.SelectSubPage(nsConnections);
    EXPECT_EQ(wnd->ActivePage().ShownList(), &page.NCList);

    // Both listeners, with the process's name, once a process-monitor pass has named it.
    ASSERT_TRUE(PumpUntil([&] {
        return NetPageNodeOf(page, v4.Port, 0, AddressFamilyIPv4) != kNoNode &&
               NetPageNodeOf(page, v6.Port, 0, AddressFamilyIPv6) != kNoNode &&
               NetPageNodeOf(page, clientPort, v4.Port, AddressFamilyIPv4) != kNoNode;
    })) << NetPageTcpRows(page);
    const int listen4 = NetPageNodeOf(page, v4.Port, 0, AddressFamilyIPv4);
    EXPECT_EQ(NetPageCell(page, listen4, ncLocalAddress), L"IPv4 Loopback");
    EXPECT_EQ(NetPageCell(page, listen4, ncLocalPort), std::to_wstring(v4.Port));
    EXPECT_EQ(NetPageCell(page, listen4, ncProtocol), L"TCP");
    EXPECT_EQ(NetPageCell(page, listen4, ncStatus), L"Listen");
    EXPECT_EQ(NetPageCell(page, listen4, ncRemotePort), L"");
    const int listen6 = NetPageNodeOf(page, v6.Port, 0, AddressFamilyIPv6);
    EXPECT_EQ(NetPageCell(page, listen6, ncLocalAddress), L"IPv6 Loopback");
    EXPECT_EQ(NetPageCell(page, listen6, ncProtocol), L"TCP6");
    EXPECT_EQ(NetPageCell(page, listen6, ncStatus), L"Listen");
    EXPECT_EQ(wnd->FTabs.size(), static_cast<std::size_t>(mpCount));
    EXPECT_EQ(page.tbNetCon.Caption(), L"Connections (" + std::to_wstring(page.Connections().size()) + L")");
    // The client's row: focused, it fills the details panel and stays focused across passes.
    page.NCList.SetFocusedNode(NetPageNodeOf(page, clientPort, v4.Port, AddressFamilyIPv4));
    ASSERT_NE(page.FocusedConnection(), nullptr);
    EXPECT_TRUE(page.NCPanel.Visible());
    EXPECT_TRUE(page.acNetCopy->Enabled());
    EXPECT_EQ(page.eNCLA.Text(), L"127.0.0.1:" + std::to_wstring(clientPort));
    EXPECT_EQ(page.eNCRA.Text(), L"127.0.0.1:" + std::to_wstring(v4.Port));
    wnd->ConnectionMonitor()->RefreshData();
    page.RebuildConnections(*wnd->ConnectionMonitor());
    ASSERT_NE(page.FocusedConnection(), nullptr);
    EXPECT_EQ(page.FocusedConnection()->LocalPort, clientPort);
    page.acNetCopy->Execute();
    EXPECT_EQ(ClipboardText(), L"IPv4 Loopback:" + std::to_wstring(v4.Port));
    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"network_connections");
    {
        TLightThemeAfter light;
        wnd->SwitchStyle(true);
        PumpUntilIdle();
        SaveScreenshot(wnd->Handle(), L"network_connections_dark");
        wnd->SwitchStyle(false);
    }

    // Rows of this process: named from the window's process list, in the list and in the monitor's records
    // (which the process windows read).
    auto tables = std::make_unique<TNetPageTables>();
    tables->Tcp4 = {TNetPageTables::Listening(v4.Port)};
    tables->Tcp6 = {TNetPageTables::Listening(v6.Port)};
    TNetConMonThread owned(nullptr, std::move(tables));
    owned.RefreshData();
    page.RebuildConnections(owned);
    const std::wstring process = NetPageProcessName() + L" (" + std::to_wstring(GetCurrentProcessId()) + L")";
    const int mine4 = NetPageNodeOf(page, v4.Port, 0, AddressFamilyIPv4, GetCurrentProcessId());
    const int mine6 = NetPageNodeOf(page, v6.Port, 0, AddressFamilyIPv6, GetCurrentProcessId());
    ASSERT_NE(mine4, kNoNode);
    ASSERT_NE(mine6, kNoNode);
    EXPECT_EQ(NetPageCell(page, mine4, ncProcess), process);
    EXPECT_EQ(NetPageCell(page, mine6, ncProcess), process);
    EXPECT_EQ(owned.GetRecord(0).ProcessName, NetPageProcessName());
    EXPECT_EQ(page.tbNetCon.Caption(), L"Connections (2)");

    // A filter that matches nothing hides every row; the focused connection goes with its panel.
    page.Refresh(L"  no-such-process  ");
    EXPECT_EQ(page.NCList.Nodes().RowCount(), 0);
    EXPECT_EQ(page.FocusedConnection(), nullptr);
    EXPECT_FALSE(page.NCPanel.Visible());
    EXPECT_FALSE(page.acNetProcMon->Enabled());
    // The process's name, in another case, finds its rows again.
    std::wstring upper = NetPageProcessName();
    CharUpperW(upper.data());
    page.Refresh(upper);
    EXPECT_NE(NetPageNodeOf(page, v4.Port, 0, AddressFamilyIPv4), kNoNode);
    page.Refresh(L"");

    // Once the socket closes, its row goes.
    client.Close();
    server.Close();
    v4.Socket.Close();
    EXPECT_TRUE(PumpUntil([&] { return NetPageNodeOf(page, v4.Port, 0, AddressFamilyIPv4) == kNoNode; }));
    wnd.reset();
    DrainQuit();
}

TEST(NetworkPage, LoopbackAdapterCountsTheTestsTrafficAndTheDialogShowsIt) {
    TWinsock winsock;
    TMainWindowFixture fx({}, L"vantora_netpage_intf_test");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TNetworkPage& page = *wnd->FindPage<TNetworkPage>();
    wnd->Start();
    wnd->SelectPage(mpNet);
    page.SelectSubPage(nsInterfaces);
    EXPECT_EQ(wnd->ActivePage().ShownList(), &page.IntfList);

    auto loopback = [&]() -> int {
        for (int n = 0; n < page.IntfList.Nodes().Count(); ++n)
            if (const TAdapter* a = page.AdapterOf(n); a && a->Typ == atLoopback) return n;
        return kNoNode;
    };
    ASSERT_TRUE(PumpUntil([&] { return !page.InterfacesLoading() && loopback() != kNoNode; }));
    EXPECT_EQ(page.tbNetGen.Caption(),
              L"Interfaces (" + std::to_wstring(page.Interfaces().Adapters.size()) + L")");
    const int node = loopback();
    const TAdapter lo = *page.AdapterOf(node);
    EXPECT_EQ(page.IntfList.OnGetText(node, icIPAddress), L"127.0.0.1");
    EXPECT_EQ(page.IntfList.OnGetText(node, icMask), L"255.0.0.0");
    const std::size_t index = page.IntfList.Nodes().Value(node);

    // 4 MB through a loopback connection: the adapter's counters rise by at least that much.
    const std::uint64_t received = page.AdapterTraffic(index).first;
    TLoopbackListener listener;
    auto [client, server] = listener.Connect();
    ASSERT_TRUE(client);
    std::thread reader([s = server.Get()] {
        char buffer[65536];
        while (recv(s, buffer, sizeof buffer, 0) > 0) {
        }
    });
    const std::string block(65536, 'x');
    for (int i = 0; i < 64; ++i)
        send(client.Get(), block.data(), static_cast<int>(block.size()), 0);
    shutdown(client.Get(), SD_SEND);
    reader.join();
    EXPECT_TRUE(PumpUntil([&] { return page.AdapterTraffic(index).first >= received + 4 * 1048576ull; }));
    EXPECT_FALSE(page.IntfList.OnGetText(node, icDownload).empty());
    // Rates show once two samples were taken.
    EXPECT_TRUE(PumpUntil([&] { return page.lDown.Caption().starts_with(L"Download - "); }));
    EXPECT_TRUE(page.obDL.Caption().ends_with(L" kB"));

    page.IntfList.SetFocusedNode(node);
    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"network_interfaces");
    auto dialog = [&](const std::wstring& AName) {
        std::wstring caption;
        int rows = 0;
        TWhenShown shown(L"Qalix.QRN.UI.IntfDialog", [&](HWND AWnd) {
            auto* dlg = TWhenShown::Dialog<Tdlg_kq_Intf>(AWnd);
            caption = dlg->Caption();
            rows = dlg->IntfProps.Nodes().Count();
            PumpUntilIdle();
            SaveScreenshot(AWnd, AName);
            Click(dlg->bOK.Handle());
        });
        page.ShowInterfaceDetails();
        EXPECT_TRUE(shown.Ran());
        EXPECT_EQ(caption, lo.Name);
        EXPECT_EQ(rows, static_cast<int>(AdapterDetailRows(lo).size()));
    };
    dialog(L"network_interface_dialog");
    {
        TLightThemeAfter light;
        wnd->SwitchStyle(true);
        PumpUntilIdle();
        SaveScreenshot(wnd->Handle(), L"network_interfaces_dark");
        dialog(L"network_interface_dialog_dark");
        wnd->SwitchStyle(false);
    }
    wnd.reset();
    DrainQuit();
}

TEST(NetworkPage, InternetBarFollowsTheTestOfTheTestsOwnServerAtMostOnceAMinute) {
    TWinsock winsock;
    TLoopbackHttpServer site;
    TMainWindowFixture fx({}, L"vantora_netpage_ia_test");
    fx.Settings.SetValueByName(L"InternetCheck", true);
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TNetworkPage& page = *wnd->FindPage<TNetworkPage>();
    page.ProbeUrl = site.Url();
    wnd->Start();
    ASSERT_TRUE(PumpUntil([&] { return page.ProbeCount() == 1 && !page.InterfacesLoading(); }));
    EXPECT_EQ(site.Requests(), 1);
    EXPECT_EQ(page.obIA.Caption(), L"Internet");
    EXPECT_TRUE(page.Interfaces().InternetAccess);

    // Refreshed again within the minute: the adapters are read, the site is not asked.
    page.RefreshInterfaces();
    ASSERT_TRUE(PumpUntil([&] { return !page.InterfacesLoading(); }));
    EXPECT_EQ(page.ProbeCount(), 1);

    // A site that never answers, after a network change: the test ends at its bound and the bar empties.
    TLoopbackHttpServer silent(true);
    page.ProbeUrl = silent.Url();
    page.ProbeTimeoutMs = 1500;
    const ULONGLONG started = GetTickCount64();
    page.NetworkChanged();
    ASSERT_TRUE(PumpUntil([&] { return page.ProbeCount() == 2 && !page.InterfacesLoading(); }));
    EXPECT_LT(GetTickCount64() - started, 10000u);
    EXPECT_EQ(page.obIA.Caption(), L"");

    // Switched off, nothing is asked even after a change.
    fx.Settings.SetValueByName(L"InternetCheck", false);
    page.NetworkChanged();
    ASSERT_TRUE(PumpUntil([&] { return !page.InterfacesLoading(); }));
    EXPECT_EQ(page.ProbeCount(), 2);
    wnd.reset();
    DrainQuit();
}

TEST(NetworkPage, WiFiPanelFromAFakeSourceAndTheNetworkKeyOnlyInItsBox) {
    TMainWindowFixture fx({}, L"vantora_netpage_wifi_test");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TNetworkPage& page = *wnd->FindPage<TNetworkPage>();
    auto wifi = std::make_shared<TNetPageFakeWiFi>();
    page.SetWiFiSource(wifi);
    wnd->Start();
    wnd->SelectPage(mpNet);
    page.SelectSubPage(nsInterfaces);
    // Without a connected network the panel stays hidden (as under Wine, which has no WLAN service).
    PumpUntilIdle();
    EXPECT_FALSE(page.pWiFi.Visible());

    TWiFiConnection c;
    c.SSID = L"HomeNet";
    c.InterfaceName = L"Wireless Adapter";
    c.ProfileName = L"HomeNet";
    c.AuthAlgorithm = 7;
    c.CipherAlgorithm = 4;
    c.PhyType = 7;
    c.FrequencyKHz = 2'437'000;
    c.SpeedMbps = 144;
    wifi->Connection = c;
    page.RefreshWiFi();
    ASSERT_TRUE(PumpUntil([&] { return page.pWiFi.Visible(); }));
    EXPECT_EQ(page.lWifi.Caption(), L"HomeNet");
    EXPECT_EQ(page.lWifiDetail.Caption(), WiFiDetailText(c, UserLocale()));
    EXPECT_TRUE(page.lWifiDetail.Caption().starts_with(L"RSNA-PSK/CCMP - IEEE 802.11n 2"));
    EXPECT_EQ(page.lWiFiIntf.Caption(), L"Wireless Adapter\r\n144 Mbps");
    EXPECT_TRUE(page.acShowNetKey->Enabled());
    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"network_wifi");

    CopyTextToClipboard(nullptr, L"before");
    // Not elevated: a warning, and the key is never read.
    page.IsElevated = [] { return false; };
    TSeenBox warning;
    std::thread answer = AnswerBox(L"Warning", IDOK, warning);
    page.ShowNetworkKey();
    answer.join();
    EXPECT_TRUE(warning.Found);
    EXPECT_EQ(wifi->KeyReads, 0);

    // Elevated: asked first, then shown in its box and nowhere else.
    page.IsElevated = [] { return true; };
    TSeenBox confirm, keyBox;
    std::thread yes = AnswerBox(L"Confirmation", IDYES, confirm);
    std::thread ok = AnswerBox(L"HomeNet Network Key", IDOK, keyBox);
    page.ShowNetworkKey();
    yes.join();
    ok.join();
    EXPECT_TRUE(confirm.Found);
    EXPECT_EQ(keyBox.Text, L"s3cret-key-42");
    EXPECT_EQ(wifi->KeyReads, 1);
    for (const std::wstring& line : wnd->Journal().Lines())
        EXPECT_EQ(line.find(L"s3cret"), std::wstring::npos) << line;
    EXPECT_EQ(ClipboardText(), L"before");

    // Declined: the key is not read.
    TSeenBox no;
    std::thread decline = AnswerBox(L"Confirmation", IDNO, no);
    page.ShowNetworkKey();
    decline.join();
    EXPECT_EQ(wifi->KeyReads, 1);

    // The network went away: the panel hides after the next change.
    wifi->Connection.reset();
    page.NetworkChanged();
    EXPECT_TRUE(PumpUntil([&] { return !page.pWiFi.Visible(); }));
    EXPECT_FALSE(page.acShowNetKey->Enabled());
    wnd.reset();
    DrainQuit();
}
