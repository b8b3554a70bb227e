/*
 * Builds the Network page's controls, tabs, header bars, commands and menus, and routes the main
 * window's page events to the interface and connection code. The initializer list creates the
 * whole control tree, each control parented to one built before it. The body then sets the probe
 * URL and the synchronizer handle, wires the lists, and calls ConnectionFocusChanged and Hidden so
 * that the connection actions and the details panel start out in their hidden state. StartupLoad
 * runs later: it starts the change notifier and the first adapter and Wi-Fi reads. Their pool-task
 * results come back through InterfacesLoaded and ShowWiFi.
 */
#include "app/network/NetworkPage.h"
#include "platform/base/Elevation.h"
#include "platform/network/InternetProbe.h"
#include "platform/network/WlanSource.h"

namespace vantora {

namespace {

// Returns an empty name when the call fails. On success the call sets size to the name's length
// without its terminator, so the string holds exactly the name.
std::wstring LocalComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &size) ? std::wstring(name, size) : std::wstring();
}

} // namespace

TNetworkPage::TNetworkPage(Twnd_kq_Main& AMain)
    : TMainPage(AMain, mpNet, {.HasFilter = true, .Refreshable = true, .Ticks = ptProcesses | ptConnections}),
      IsElevated([] { return IsProgramElevated(); }),
      pNetBars(&AMain.pHeader, {.Width = 130, .Align = TAlign::alRight, .Name = L"pNetBars"}),
      obDL(&pNetBars, {.Height = 22, .Align = TAlign::alTop, .Name = L"obDL"}),
      obUL(&pNetBars, {.Height = 22, .Align = TAlign::alTop, .Name = L"obUL"}),
      obIA(&pNetBars, {.Height = 22, .Align = TAlign::alTop, .Name = L"obIA"}),
      obNetTabs(&Card(), {.Height = 28, .Align = TAlign::alTop, .Name = L"obNetTabs"}),
      tbNetGen(&obNetTabs,
               {.Caption = L"Interfaces", .Width = 120, .Align = TAlign::alLeft, .Name = L"tsNetGen"}),
      tbNetCon(&obNetTabs,
               {.Caption = L"Connections", .Width = 120, .Align = TAlign::alLeft, .Name = L"tsNetCon"}),
      pcNet(&Card(), {.Align = TAlign::alClient, .Name = L"pcNet"}),
      pTraffic(&pcNet.AddCard(L"tsNetGen"), {.Height = 190, .Align = TAlign::alBottom, .Name = L"pTraffic"}),
      pWiFi(&pTraffic, {.Width = 290, .Align = TAlign::alRight, .Name = L"pWiFi"}),
      lWiFiTitle(&pWiFi, {.Caption = L"Wireless Network",
                          .Y = 4,
                          .Height = 20,
                          .Align = TAlign::alTop,
                          .Name = L"lWiFiTitle"}),
      lWifi(&pWiFi, {.Height = 20, .Align = TAlign::alTop, .Name = L"lWifi"}),
      lWifiDetail(&pWiFi, {.Height = 20, .Align = TAlign::alTop, .Name = L"lWifiDetail"}),
      lWiFiIntf(&pWiFi, {.Align = TAlign::alClient, .Name = L"lWiFiIntf"}),
      pChart(&pTraffic, {.Align = TAlign::alClient, .Name = L"pChart"}),
      lTraffic(&pChart,
               {.Caption = L"Network Traffic", .Height = 20, .Align = TAlign::alTop, .Name = L"lTraffic"}),
      pRates(&pChart, {.Width = 170, .Align = TAlign::alRight, .Name = L"pRates"}),
      lDown(&pRates,
            {.Caption = L"Download", .Y = 8, .Height = 20, .Align = TAlign::alTop, .Name = L"lDown"}),
      lUp(&pRates, {.Caption = L"Upload", .Height = 20, .Align = TAlign::alTop, .Name = L"lUp"}),
      IntfChart(&pChart, {.Align = TAlign::alClient, .Name = L"IntfChart"}),
      IntfList(&pcNet.Card(nsInterfaces), {.Align = TAlign::alClient, .Name = L"IntfList"}),
      NCPanel(&pcNet.AddCard(L"tsNetCon"), {.Height = 60, .Align = TAlign::alBottom, .Name = L"NCPanel"}),
      iNC(&NCPanel, {.Width = 44, .Align = TAlign::alLeft, .Name = L"iNC"}),
      pNCAddr(&NCPanel, {.Width = 340, .Align = TAlign::alRight, .Name = L"pNCAddr"}),
      lNCLA(&pNCAddr,
            {.Caption = L"Local address", .X = 4, .Y = 8, .Width = 100, .Height = 18, .Name = L"lNCLA"}),
      lNCRA(&pNCAddr,
            {.Caption = L"Remote address", .X = 4, .Y = 34, .Width = 100, .Height = 18, .Name = L"lNCRA"}),
      eNCLA(&pNCAddr, {.X = 108, .Y = 5, .Width = 226, .Height = 22, .Name = L"eNCLA"}),
      eNCRA(&pNCAddr, {.X = 108, .Y = 31, .Width = 226, .Height = 22, .Name = L"eNCRA"}),
      pNCText(&NCPanel, {.Align = TAlign::alClient, .Name = L"pNCText"}),
      lNCDesc(&pNCText, {.Y = 8, .Height = 20, .Align = TAlign::alTop, .Name = L"lNCDesc"}),
      lNCCompany(&pNCText, {.Height = 20, .Align = TAlign::alTop, .Name = L"lNCCompany"}),
      NCList(&pcNet.Card(nsConnections), {.Align = TAlign::alClient, .Name = L"NCList"}), FActions(&AMain),
      FConfig(std::make_shared<TNetworkConfiguration>()), FWiFi(CreateSystemWiFiSource()),
      FNames(AMain.Synchronizer(), LocalComputerName()) {
    ProbeUrl = kInternetProbeUrl;
    // A non-owning handle, because the empty deleter never frees the main window's synchronizer.
    // It only lets the pool tasks take a shared_ptr.
    FSync = std::shared_ptr<ISynchronizer>(AMain.Synchronizer(), [](ISynchronizer*) {});
    if (AMain.DebugMode()) FPool.SetThreadNamer(TTaskPool::NameCurrentThread);
    CreateHeaderBars();
    CreateSubPages();
    CreateChart();
    CreateCommands();
    WireIntfList();
    WireNCList();
    AMain.AttachList(IntfList, {.ExportName = L"Interfaces"});
    AMain.AttachList(NCList, {.OnEnter = [this] { MonitorConnection(); }, .ExportName = L"Connections"});
    pWiFi.SetVisible(false);
    NCPanel.SetVisible(false);
    // Run once with no focused connection, this hides the details panel and disables the Monitor
    // and Copy actions before the page is first shown.
    ConnectionFocusChanged();
    Hidden();
}

TNetworkPage::~TNetworkPage() = default;

void TNetworkPage::CreateHeaderBars() {
    for (TOmniBar* bar : {&obDL, &obUL, &obIA}) {
        bar->Alignment = TTextAlign::taLeftJustify;
        bar->SetCaption(L"");
    }
    obDL.SetHint(L"Download");
    obUL.SetHint(L"Upload");
    obIA.SetHint(L"Internet access");
}

void TNetworkPage::CreateSubPages() {
    // The captured index is 0 for the Interfaces tab and 1 for Connections, matching nsInterfaces
    // and nsConnections, so clicking a tab selects its card.
    int index = 0;
    for (TOmniBar* tab : {&tbNetGen, &tbNetCon}) {
        tab->MakeTab(2, index, [this, index] { SelectSubPage(index); });
        ++index;
    }
    tbNetGen.SetSelected(true);
    pcNet.SetActiveCard(nsInterfaces);
    // Registering ActiveCard lets the saved layout restore the last sub-page, which Shown then
    // honours.
    FMain.RegisterComponent(pcNet, {L"ActiveCard"});
}

void TNetworkPage::CreateCommands() {
    // Returns a pointer to the action held by FActions, kept in acNetProcMon and the other action
    // fields.
    auto add = [&](const wchar_t* ACaption, const wchar_t* AName, std::function<void()> AOnExecute) {
        TAction& a = FActions.Add(ACaption, std::move(AOnExecute));
        a.SetName(AName);
        return &a;
    };
    acNetProcMon = add(L"Monitor", L"acNetProcMon", [this] { MonitorConnection(); });
    acNetCopy = add(L"Copy remote address", L"acNetCopy", [this] { CopyRemoteAddress(); });
    acShowNetKey = add(L"Show Network Key", L"acShowNetKey", [this] { ShowNetworkKey(); });
    FMain.AddActionList(&FActions);
    NCMenu.Add(*acNetProcMon);
    NCMenu.Add(*acNetCopy);
    // Re-evaluates the enabled state of Monitor and Copy just before the menu opens.
    NCMenu.OnPopup = [this] { ConnectionFocusChanged(); };
    NCList.PopupMenu = &NCMenu;

    static const wchar_t* const copies[3] = {L"Copy Name", L"Copy IP address", L"Copy MAC address"};
    for (int tag = 0; tag < 3; ++tag) {
        // Tags 0, 1 and 2 reach CopyInterfaceText as its name, IP-address and MAC-address choices.
        miNetCopy[tag] = &NetMenu.Add(copies[tag], [this, tag] { CopyInterfaceText(tag); });
        miNetCopy[tag]->Tag = tag;
    }
    // All three copy items are enabled only while an adapter is focused.
    NetMenu.OnPopup = [this] {
        for (TMenuItem* item : miNetCopy)
            item->SetEnabled(AdapterOf(IntfList.FocusedNode()) != nullptr);
    };
    IntfList.PopupMenu = &NetMenu;

    WiFiMenu.Add(*acShowNetKey);
    // Stays disabled until ShowWiFi finds a connected wireless network.
    acShowNetKey->SetEnabled(false);
    for (TWinControl* c :
         std::initializer_list<TWinControl*>{&pWiFi, &lWifi, &lWifiDetail, &lWiFiIntf, &lWiFiTitle})
        c->PopupMenu = &WiFiMenu;
}

TTreeList* TNetworkPage::ShownList() {
    // Any card other than Connections, including none (-1), yields the interface list.
    return SubPage() == nsConnections ? &NCList : &IntfList;
}

void TNetworkPage::SelectSubPage(int ASubPage) {
    // Values outside the two sub-pages are ignored, so tabs, cards and commands never disagree.
    if (ASubPage != nsInterfaces && ASubPage != nsConnections) return;
    (ASubPage == nsInterfaces ? tbNetGen : tbNetCon).SetSelected(true);
    pcNet.SetActiveCard(ASubPage);
    // The main window's refresh button and commands belong to whichever page is active, so they
    // change only while this page is the one shown.
    if (FMain.pc.ActiveCard() == Index()) {
        FMain.bRefresh.SetVisible(ASubPage == nsInterfaces);
        UpdateRefreshCommand();
        ConnectionFocusChanged();
    }
}

void TNetworkPage::UpdateRefreshCommand() {
    if (FMain.pc.ActiveCard() != Index()) return;
    // For example, on Interfaces with an adapter read running, Refresh is disabled. On Connections
    // it is always enabled.
    FMain.acRefresh->SetEnabled(SubPage() != nsInterfaces || !FIntfLoading);
}

void TNetworkPage::Shown() {
    // The layout may have restored another sub-page.
    SelectSubPage(pcNet.ActiveCard() < 0 ? nsInterfaces : pcNet.ActiveCard());
    for (TAction* a : {acNetProcMon, acNetCopy})
        a->SetVisible(true);
}

void TNetworkPage::Hidden() {
    for (TAction* a : {acNetProcMon, acNetCopy})
        a->SetVisible(false);
    ConnectionFocusChanged();
}

void TNetworkPage::StartupLoad() {
    // The notifier calls NetworkChanged on every change of the machine's network configuration.
    FNotifier = std::make_unique<TNetworkChangeNotifier>(
        FMain.Synchronizer(), [this](TNetworkChangeNotifier&, std::uint32_t) { NetworkChanged(); });
    // FProbePending starts true, so this first read also runs the internet test unless the option
    // is off.
    RefreshInterfaces();
    RefreshWiFi();
}

void TNetworkPage::Refreshed() {
    // The enabled check stops a second adapter read while one runs. The connection list is rebuilt
    // from the last snapshot in every case, so a changed filter applies without waiting for the
    // monitor.
    if (SubPage() == nsInterfaces && FMain.acRefresh->Enabled()) RefreshInterfaces();
    RebuildNCList();
}

void TNetworkPage::NetworkChanged() {
    FMain.WriteJournal(L"Network configuration changed");
    FSampler.Reset(); // the next sample only records the counters
    // Passing true makes the internet test run regardless of when it last ran.
    RefreshInterfaces(true);
    RefreshWiFi();
}

void TNetworkPage::ThemeChanged() {
    for (TOmniBar* bar : {&tbNetGen, &tbNetCon, &obNetTabs, &obDL, &obUL, &obIA})
        bar->SetTheme();
}

void TNetworkPage::SetSubCaption(TOmniBar& ATab, std::wstring& AShown, std::wstring AText) {
    // FShown keeps the last caption of each tab (index 0 for Interfaces, 1 for Connections), so an
    // unchanged count causes no re-layout of the tab bar.
    if (AText == AShown) return;
    AShown = std::move(AText);
    ATab.SetCaption(AShown);
    ATab.AdjustSize();
}

// A linear search of the main window's process-list copy. It yields nullptr when there is no copy
// or the PID is absent. The pointer points into that copy.
const TProcessRecord* TNetworkPage::FindProcess(std::uint32_t APID) const {
    if (const TProcessListCopy& list = FMain.ProcessList())
        for (const TProcessRecord& r : *list)
            if (r.PID == APID) return &r;
    return nullptr;
}

} // namespace vantora
