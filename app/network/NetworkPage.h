#pragma once
// The Network page of the main window, with its two sub-pages: "Interfaces" (the adapters with their
// addresses and traffic, the traffic chart and the Wi-Fi panel) and "Connections" (every TCP and UDP
// endpoint from the connection monitor, completed with its process and host names, and a details panel).
// The page also drives the download, upload and internet-access bars of the window's header: traffic is
// sampled on every process-monitor pass, whichever page shows.
//
// Its work is split by sub-page: NetworkPage.cpp (the page, its header bars, the change notifier),
// NetworkInterfaces.cpp (the adapter list, traffic and Wi-Fi), NetworkConnections.cpp (the connection list).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include "app/main/MainPage.h"
#include "app/main/MainWindow.h"
#include "app/processes/ProcessesPage.h"
#include "core/network/Adapter.h"
#include "core/network/TrafficRates.h"
#include "core/network/WiFi.h"
#include "engine/ConnectionNames.h"
#include "platform/network/NetworkChangeNotifier.h"
#include "platform/network/NetworkConfiguration.h"
#include "ui/commands/Action.h"
#include "ui/commands/Menu.h"
#include "ui/controls/CardPanel.h"
#include "ui/controls/OmniBar.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/lists/TreeList.h"
#include "ui/status/AreaChart.h"
#include "ui/tasks/TaskPool.h"

namespace vantora {

// Sub-pages of the Network page.
enum TNetSubPage { nsInterfaces, nsConnections };

// The columns of the interface list.
enum TIntfColumn { icInterface, icDownload, icUpload, icIPAddress, icMask, icMACAddress, icAlias, icSpeed };

class TNetworkPage : public TMainPage {
public:
    explicit TNetworkPage(Twnd_kq_Main& AMain);
    ~TNetworkPage() override;

    void Shown() override;
    void Hidden() override;
    void StartupLoad() override;
    void ProcessTick(TSysProcMonThread& AMonitor) override;
    void ConnectionTick(TNetConMonThread& AMonitor) override;
    void ThemeChanged() override;
    TTreeList* ShownList() override;

    void SelectSubPage(int ASubPage);
    int SubPage() const { return pcNet.ActiveCard(); }

    // Interfaces ----------------------------------------------------------------------------------------
    // Reads the adapters on a pool task ("NCC") and rebuilds the list when it is done; nothing while a
    // read is running. ANetworkChanged: the internet test runs whatever its last time.
    void RefreshInterfaces(bool ANetworkChanged = false);
    bool InterfacesLoading() const { return FIntfLoading; }
    // The adapter of an IntfList node, or nullptr.
    const TAdapter* AdapterOf(int ANode) const;
    int NodeOfInterface(std::uint32_t AIntfIdx) const;
    // The received and sent octets last sampled for an adapter (by its index in the list).
    std::pair<std::uint64_t, std::uint64_t> AdapterTraffic(std::size_t AIndex) const;
    const TNetworkSnapshot& Interfaces() const { return FNet; }
    // Opens the interface dialog of the focused adapter.
    void ShowInterfaceDetails();
    void CopyInterfaceText(int ATag);
    // The Wi-Fi panel from the source (a test's fake, or the system's); read on a pool task.
    void RefreshWiFi();
    void SetWiFiSource(std::shared_ptr<IWiFiSource> ASource) { FWiFi = std::move(ASource); }
    void ShowNetworkKey();
    // A change of the machine's addresses: counters start again, the adapters and the Wi-Fi panel are read
    // again, the internet test runs.
    void NetworkChanged();

    // The internet test: the URL asked (a test's own server) and its bound. It runs at most once a minute
    // unless the network changed, and not at all with the option "InternetCheck" off.
    std::wstring ProbeUrl;
    std::uint32_t ProbeTimeoutMs = 4000;
    std::uint32_t ProbeMinIntervalMs = 60000;
    int ProbeCount() const { return FProbeCount; }
    // Whether the program runs elevated (tests replace it).
    std::function<bool()> IsElevated;

    // Connections ---------------------------------------------------------------------------------------
    const TNetConnections& Connections() const { return FNCL; }
    const TNetConRecord* ConnectionOf(int ANode) const;
    const TNetConRecord* FocusedConnection() const { return ConnectionOf(NCList.FocusedNode()); }
    void CopyRemoteAddress();
    void MonitorConnection();
    // Completes and shows a snapshot of AMonitor (the connection-monitor pass's work).
    void RebuildConnections(TNetConMonThread& AMonitor);

    // Header bars.
    TPanel pNetBars;
    TOmniBar obDL, obUL, obIA;

    TOmniBar obNetTabs;
    TOmniBar tbNetGen, tbNetCon;
    TCardPanel pcNet;
    // Interfaces card.
    TPanel pTraffic;
    TPanel pWiFi;
    TLabel lWiFiTitle, lWifi, lWifiDetail, lWiFiIntf;
    TPanel pChart;
    TLabel lTraffic;
    TPanel pRates;
    TLabel lDown, lUp;
    TAreaChart IntfChart;
    TTreeList IntfList;
    // Connections card.
    TPanel NCPanel;
    TProcessIconView iNC;
    TPanel pNCAddr;
    TLabel lNCLA, lNCRA;
    TEdit eNCLA, eNCRA;
    TPanel pNCText;
    TLabel lNCDesc, lNCCompany;
    TTreeList NCList;

    TActionList FActions;
    TAction *acNetProcMon = nullptr, *acNetCopy = nullptr, *acShowNetKey = nullptr;
    TPopupMenu NetMenu, NCMenu, WiFiMenu;
    TMenuItem* miNetCopy[3] = {};

protected:
    void Refreshed() override;

private:
    void RebuildNCList();
    void CreateHeaderBars();
    void CreateSubPages();
    void CreateCommands();
    void WireIntfList();
    void WireNCList();
    void CreateChart();
    void InterfacesLoaded(TNetworkSnapshot ASnapshot);
    void SampleTraffic();
    void ShowWiFi(std::optional<TWiFiConnection> AConnection);
    void ConnectionFocusChanged();
    void UpdateRefreshCommand();
    void SetSubCaption(TOmniBar& ATab, std::wstring& AShown, std::wstring AText);
    const TProcessRecord* FindProcess(std::uint32_t APID) const;

    // Interfaces.
    std::shared_ptr<TNetworkConfiguration> FConfig;
    TNetworkSnapshot FNet;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> FTraffic; // by adapter
    TTrafficSampler FSampler;
    bool FIntfLoading = false;
    bool FProbePending = true; // the next refresh tests internet access
    std::uint64_t FLastProbeMs = 0;
    int FProbeCount = 0;
    std::shared_ptr<IWiFiSource> FWiFi;
    std::optional<TWiFiConnection> FWiFiConn;
    // Connections.
    TNetConnections FNCL;
    std::optional<TNetConRecord> FLNCR;
    TConnectionNames FNames;
    // The owners of one pass's connections by PID, emptied after the pass (kept for its buckets).
    struct TOwnerSlot {
        const TProcessRecord* Process = nullptr;
        TConnectionOwner Owner; // made on the first row of the process
    };
    std::unordered_map<std::uint32_t, TOwnerSlot> FOwners;
    bool FNCFilled = false;
    std::wstring FShown[6]; // tab captions, description, company, local and remote end
    std::shared_ptr<ISynchronizer> FSync;
    TTaskPool FPool{2};
    std::unique_ptr<TNetworkChangeNotifier> FNotifier; // last: stopped first
};

} // namespace vantora
