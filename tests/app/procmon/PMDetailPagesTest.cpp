// The detail pages of the process monitor window, hosted on a plain form of cards, against a child of the
// test watched by a real process monitor: its token, modules, environment, handles and version resource;
// connections from owner tables of the test's own (Wine's tables name no owning process); and a test
// service stopped from the Services page.
#include "app/procmon/PMConnectionsPage.h"
#include "app/procmon/PMEnvironmentPage.h"
#include "app/procmon/PMHandlesPage.h"
#include "app/procmon/PMModulesPage.h"
#include "app/procmon/PMServicesPage.h"
#include "app/procmon/PMTokenPage.h"
#include "app/procmon/PMVersionInfoPage.h"
#include <gtest/gtest.h>
#include <winsock2.h>
#include "core/text/CaseFold.h"
#include "engine/NetConMon.h"
#include "engine/ServiceControl.h"
#include "engine/SvcListMon.h"
#include "platform/services/ServiceManager.h"
#include "tests/platform/HandleChild.h"
#include "tests/support/ClipboardText.h"
#include "tests/support/InstalledService.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/controls/CardPanel.h"
#include "ui/layout/LMForm.h"
#include "ui/paint/Theme.h"
#include "ui/tasks/UISynchronizer.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Page indices in the order CreatePMDetailPages returns them; the caption check of the first test
// relies on this order.
enum { pmpToken, pmpModules, pmpEnvironment, pmpHandles, pmpConnections, pmpServices, pmpVersionInfo };

// The seven pages on the cards of a plain form, refreshed as the window refreshes them.
struct TPMPagesHost {
    // Hands the pages' reads back to this thread, as the window's does.
    std::shared_ptr<TUISynchronizer> Sync = std::make_shared<TUISynchronizer>();
    // Form is declared before Cards, so it exists when Cards is built as its child.
    TLMForm Form{
        {.ShortName = L"PMPagesTest", .Caption = L"Process monitor pages", .Width = 780, .Height = 540}};
    TCardPanel Cards{&Form, {.Align = TAlign::alClient, .Name = L"pc"}};
    std::vector<std::unique_ptr<TPMPage>> Pages;

    // Each page gets its own card in creation order, so a page's index is also its card index. A
    // caller's own Sync is kept, and only a missing one is replaced by the host's.
    explicit TPMPagesHost(TPMContext AContext) {
        AContext.Window = &Form;
        if (!AContext.Sync) AContext.Sync = Sync;
        Pages = CreatePMDetailPages(AContext);
        for (auto& page : Pages)
            page->Create(Cards.AddCard());
        Form.Show();
    }
    // The body runs before Pages, Cards and Form are destroyed (members go in reverse order of
    // declaration), so Sync is shut down while the pages still exist.
    ~TPMPagesHost() { Sync->Shutdown(); }
    // The reference dynamic_cast throws std::bad_cast if the page at AIndex is not a T.
    template <typename T> T& Page(int AIndex) { return dynamic_cast<T&>(*Pages[AIndex]); }
    // Every page gets the record, and only the page on the active card is told it is active.
    void Refresh(const TProcessRecord& ARecord) {
        for (std::size_t i = 0; i < Pages.size(); ++i)
            Pages[i]->Refresh(ARecord, int(i) == Cards.ActiveCard());
    }
    // Activates the card before Shown and pumps afterwards, so the page's first fill is drawn
    // before the caller reads it.
    void Show(int AIndex, const TProcessRecord& ARecord) {
        Cards.SetActiveCard(AIndex);
        Pages[AIndex]->Shown(ARecord);
        PumpUntilIdle();
    }
    // The page's screenshot, light and dark.
    void Screenshots(const std::wstring& AName) {
        // The light shot is taken first; TLightThemeAfter restores the light theme when the method
        // returns.
        PumpUntilIdle();
        SaveScreenshot(Form.Handle(), L"pm_" + AName);
        TLightThemeAfter restore;
        TTheme::Instance().SetDark(true);
        PumpUntilIdle();
        SaveScreenshot(Form.Handle(), L"pm_" + AName + L"_dark");
    }
};

// The first node whose text in AColumn is AText (without regard to case), or kNoNode.
int PMNodeOf(TTreeList& AList, int AColumn, const std::wstring& AText) {
    // Walks the nodes in display order and stops at the first match.
    for (int n : AList.Nodes().NodesInOrder())
        if (SameTextNoCase(AList.OnGetText(n, AColumn), AText)) return n;
    return kNoNode;
}

// Sets an environment variable for the children started in its lifetime.
struct TPMChildVariable {
    // Set in the test's own environment, so a child started during the object's lifetime inherits
    // it; the destructor removes it by passing null.
    TPMChildVariable(const wchar_t* AName, const wchar_t* AValue) : Name(AName) {
        SetEnvironmentVariableW(AName, AValue);
    }
    ~TPMChildVariable() { SetEnvironmentVariableW(Name, nullptr); }
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const wchar_t* Name;
};

// The child's record once the monitor lists its modules and handles, among them AFile when given.
TProcessRecord PMWatchedRecord(TSysProcMonThread& AMonitor, DWORD APid, const std::wstring& AFile) {
    // Eventually repeats the read until the condition holds. Each try refreshes the monitor and
    // copies the record under its internal lock. The record counts only with non-empty module and
    // handle lists and, when AFile is given, a handle whose name equals it regardless of case.
    TProcessRecord record;
    Eventually([&] {
        AMonitor.RefreshData();
        std::lock_guard lock(AMonitor.InternalLock());
        record = AMonitor.GetRecordByPID(APid);
        return record.ModuleList && !record.ModuleList->empty() && record.HandleList &&
               !record.HandleList->empty() &&
               (AFile.empty() ||
                std::any_of(record.HandleList->begin(), record.HandleList->end(),
                            [&](const THandleRecord& h) { return SameTextNoCase(h.Name, AFile); }));
    });
    return record;
}

} // namespace

TEST(PMDetailPages, ShowTheChildsTokenModulesEnvironmentHandlesAndVersion) {
    TTempFolder folder;
    const std::wstring file = folder.Path() + L"\\pm-pages-held.txt";
    std::unique_ptr<THandleChild> child;
    {
        // The block limits the variable to the child's start.
        TPMChildVariable variable(L"VANTORA_PM_PAGES", L"pm-pages-42");
        child = std::make_unique<THandleChild>(L"--open \"" + file + L"\"");
    }
    // Modules, handles and security information are enumerated only when switched on, and the
    // Token, Modules and Handles pages need all three.
    TSysProcMonThread monitor(nullptr);
    monitor.SetEnumerateModules(true);
    monitor.SetEnumerateHandles(true);
    monitor.SetEvaluateSecurityInfo(true);
    monitor.SetWatchedProcess(child->Pid(), true);
    // Waits until the child's handle to the file shows up in the monitor's record.
    TProcessRecord record = PMWatchedRecord(monitor, child->Pid(), file);
    ASSERT_TRUE(record.ModuleList && record.HandleList);

    TPMPagesHost host({.ProcMon = &monitor});
    host.Refresh(record);
    std::vector<std::wstring> captions;
    for (auto& page : host.Pages)
        captions.push_back(page->Caption());
    // The Environment caption carries a count, so it is compared with itself; the other captions
    // are fixed.
    const std::wstring environment = host.Pages[pmpEnvironment]->Caption();
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Token", L"Modules", environment, L"Handles",
                                                   L"Connections (0)", L"Services (0)", L"Version Info"}));
    // Without connections or services their tabs stay hidden.
    EXPECT_FALSE(host.Pages[pmpConnections]->TabVisible());
    EXPECT_FALSE(host.Pages[pmpServices]->TabVisible());

    // Token: the user, the groups and privileges of the record.
    auto& token = host.Page<TPMTokenPage>(pmpToken);
    host.Show(pmpToken, record);
    // The user caption joins the domain and user name with a backslash.
    EXPECT_EQ(token.lUser->Caption(), L"User: " + record.DomainName + L"\\" + record.UserName);
    EXPECT_EQ(token.GroupList->Nodes().Count(), int(record.Groups.size()));
    EXPECT_EQ(token.PrivilegeList->Nodes().Count(), int(record.Privileges.size()));
    EXPECT_EQ(token.lUserSID->Caption().rfind(L"User SID: ", 0), 0u);
    // Enabled privileges carry the "enabled" image, the others none.
    ASSERT_NE(token.PrivilegeList->Images, nullptr);
    EXPECT_EQ(token.PrivilegeList->Images->Count(), 1);
    for (int n : token.PrivilegeList->Nodes().NodesInOrder()) {
        // Column 1 holds the status; any text other than "Disabled" counts as enabled and takes
        // image 0.
        const bool enabled = token.PrivilegeList->OnGetText(n, 1) != L"Disabled"; // the Status column
        EXPECT_EQ(token.PrivilegeList->OnGetImageIndex(n), enabled ? 0 : -1) << n;
    }
    host.Screenshots(L"token");

    // Modules: the child's image in bold, filtered by name.
    auto& modules = host.Page<TPMModulesPage>(pmpModules);
    host.Show(pmpModules, record);
    TTreeList& ml = *modules.ModuleList;
    // The child's image is the module drawn in bold; kernel32.dll is the plain comparison.
    const int image = PMNodeOf(ml, pmcName, L"vantora_handlechild.exe");
    ASSERT_NE(image, kNoNode);
    EXPECT_EQ(ml.OnGetText(image, pmcBaseAddress).rfind(L"0x", 0), 0u);
    TCellStyle style;
    ml.OnGetCellStyle(image, pmcName, style);
    EXPECT_TRUE(style.Bold);
    const int other = PMNodeOf(ml, pmcName, L"kernel32.dll");
    ASSERT_NE(other, kNoNode);
    TCellStyle plain;
    ml.OnGetCellStyle(other, pmcName, plain);
    EXPECT_FALSE(plain.Bold);
    // Refreshing keeps the focused module.
    ml.SetFocusedNode(other);
    record = PMWatchedRecord(monitor, child->Pid(), file);
    host.Refresh(record);
    ASSERT_NE(modules.FocusedModule(), nullptr);
    EXPECT_TRUE(SameTextNoCase(modules.FocusedModule()->Name, L"kernel32.dll"));
    modules.PopupMenuPopup();
    EXPECT_TRUE(modules.mmPEViewer->Enabled());
    // "PE Viewer" is the menu's default entry, what a double-click does.
    EXPECT_EQ(GetMenuDefaultItem(modules.PopupMenu.Handle(), FALSE, 0), UINT(modules.mmPEViewer->Id()));
    const int all = ml.Nodes().Count();
    // The filter ignores the padding and case, leaving only the child's image.
    modules.FilterChanged(L"  HANDLECHILD ");
    EXPECT_EQ(ml.Nodes().Count(), 1);
    host.Screenshots(L"modules");
    // With no rows left, PE Viewer is disabled.
    modules.FilterChanged(L"no-module-is-called-this");
    EXPECT_EQ(ml.Nodes().Count(), 0);
    modules.PopupMenuPopup();
    EXPECT_FALSE(modules.mmPEViewer->Enabled());
    modules.FilterChanged(L"");
    EXPECT_EQ(ml.Nodes().Count(), all);

    // Environment: the variable the test set for the child, from the record and read live.
    auto& env = host.Page<TPMEnvironmentPage>(pmpEnvironment);
    host.Show(pmpEnvironment, record);
    EXPECT_TRUE(env.TabVisible());
    // The caption counts the listed variables.
    EXPECT_EQ(env.Caption(), L"Environment (" + std::to_wstring(env.EnvList->Nodes().Count()) + L")");
    // After Show, the first row has the focus.
    EXPECT_EQ(env.EnvList->FocusedNode(), env.EnvList->Nodes().NodeAt(0));
    int var = PMNodeOf(*env.EnvList, 0, L"VANTORA_PM_PAGES");
    ASSERT_NE(var, kNoNode);
    EXPECT_EQ(env.EnvList->OnGetText(var, 1), L"pm-pages-42");
    env.EnvList->SetFocusedNode(var);
    EXPECT_EQ(env.mValue->Text(), L"pm-pages-42");
    // The live read runs asynchronously: the button stays disabled until its result is pumped
    // back, and the variable must still be listed afterwards.
    env.bRefresh->OnClick();
    EXPECT_FALSE(IsWindowEnabled(env.bRefresh->Handle())) << "disabled while the read runs";
    ASSERT_TRUE(PumpUntil([&] { return IsWindowEnabled(env.bRefresh->Handle()); }));
    var = PMNodeOf(*env.EnvList, 0, L"VANTORA_PM_PAGES");
    ASSERT_NE(var, kNoNode);
    EXPECT_EQ(env.EnvList->OnGetText(var, 1), L"pm-pages-42");
    host.Screenshots(L"environment");

    // Handles: the child's file; double-click copies its name; Close frees it after the warning.
    auto& handles = host.Page<TPMHandlesPage>(pmpHandles);
    host.Show(pmpHandles, record);
    TTreeList& hl = *handles.HandleList;
    // The file's full path is the handle's name.
    const int held = PMNodeOf(hl, phcName, file);
    ASSERT_NE(held, kNoNode);
    EXPECT_EQ(hl.OnGetText(held, phcType), L"File");
    EXPECT_EQ(hl.OnGetText(held, phcHandle).rfind(L"0x", 0), 0u);
    // A double-click copies the handle's name to the clipboard.
    hl.OnDblClick(held);
    EXPECT_TRUE(SameTextNoCase(ClipboardText().value_or(L""), file));
    handles.FilterChanged(L"pm-pages-held");
    EXPECT_EQ(hl.Nodes().Count(), 1);
    host.Screenshots(L"handles");
    hl.SetFocusedNode(PMNodeOf(hl, phcName, file));
    handles.PopupMenuPopup();
    ASSERT_TRUE(handles.mmClose->Enabled());
    TSeenBox seen;
    // mmCloseClick blocks in the modal confirmation box, so a second thread answers it with Yes.
    std::thread answer = AnswerBox(L"Confirmation", IDYES, seen);
    handles.mmCloseClick();
    answer.join();
    EXPECT_NE(seen.Text.find(L"Closing handles may cause system instability"), std::wstring::npos);
    EXPECT_EQ(PMNodeOf(hl, phcName, file), kNoNode);
    // Share mode 0 fails while another handle to the file is open, so success shows the child's
    // handle is closed.
    TKernelHandle exclusive(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(exclusive.Valid()) << "the child no longer holds the file";
    // The next refreshes do not bring the row back.
    record = PMWatchedRecord(monitor, child->Pid(), L"");
    host.Refresh(record);
    EXPECT_EQ(PMNodeOf(hl, phcName, file), kNoNode);

    // Version Info: the child's version resource.
    auto& version = host.Page<TPMVersionInfoPage>(pmpVersionInfo);
    host.Show(pmpVersionInfo, record);
    // The version resource is read off the UI thread; the tab becomes visible once the result is
    // back.
    ASSERT_TRUE(PumpUntil([&] { return version.TabVisible(); })) << "the read on the pool is back";
    const int description = PMNodeOf(*version.PropList, 0, L"FileDescription");
    ASSERT_NE(description, kNoNode);
    EXPECT_EQ(version.PropList->OnGetText(description, 1), L"Vantora handle test child");
    const std::pair<int, const wchar_t*> fixed[] = {
        {TPMVersionInfoPage::vfProductVersion, L"5.6.7.8"}, {TPMVersionInfoPage::vfFileVersion, L"1.2.3.4"},
        {TPMVersionInfoPage::vfFileType, L"Application"},   {TPMVersionInfoPage::vfFileOS, L"Win32(NT)"},
        {TPMVersionInfoPage::vfLanguage, L"1033"},          {TPMVersionInfoPage::vfCodePage, L"1200"}};
    for (const auto& [field, text] : fixed)
        EXPECT_EQ(version.Fixed[field].Value->Caption(), text) << field;
    // The flag boxes are checked in this order.
    const bool flags[] = {false, true, false, true, false}; // debug, pre-release, special, patched, private
    for (int i = 0; i < TPMVersionInfoPage::vcCount; ++i)
        EXPECT_EQ(version.Flags[i]->Checked(), flags[i]) << i;
    // The boxes only show: a click puts them back.
    for (int i : {TPMVersionInfoPage::vcDebug, TPMVersionInfoPage::vcPrerelease}) {
        // BM_CLICK would toggle an ordinary check box; here the state must stay as it was.
        SendMessageW(version.Flags[i]->Handle(), BM_CLICK, 0, 0);
        EXPECT_EQ(version.Flags[i]->Checked(), flags[i]) << i;
    }
    version.PropList->OnDblClick(description);
    EXPECT_EQ(ClipboardText().value_or(L""), L"Vantora handle test child");
    host.Screenshots(L"version_info");
    // Stops watching the child before the monitor and host go out of scope.
    monitor.SetWatchedProcess(child->Pid(), false);
}

TEST(PMDetailPages, HandlesOfTheProgramItselfCannotBeClosed) {
    TProcessRecord own;
    own.PID = GetCurrentProcessId();
    // A fake record for the program itself with one file handle; Close must stay disabled for the
    // own process.
    own.Handle = 1;
    own.HandleList = std::make_shared<THandleList>(1);
    own.HandleList->front().TypeName = L"File";
    own.HandleList->front().Name = L"C:\\own.txt";
    own.HandleList->front().Handle = 0x44;
    TPMPagesHost host({});
    host.Show(pmpHandles, own);
    auto& handles = host.Page<TPMHandlesPage>(pmpHandles);
    ASSERT_EQ(handles.HandleList->Nodes().Count(), 1);
    // Node 0 is the only row.
    handles.HandleList->SetFocusedNode(0);
    handles.PopupMenuPopup();
    EXPECT_FALSE(handles.mmClose->Enabled());
    // A process without a handle list shows the waiting text; an empty list says it cannot be read.
    TPMPagesHost other({});
    TProcessRecord none;
    none.PID = 4242;
    // A null HandleList shows the waiting text, while an empty list shows that handles cannot be
    // retrieved.
    other.Show(pmpHandles, none);
    EXPECT_EQ(other.Page<TPMHandlesPage>(pmpHandles).HandleList->EmptyText(), L"Refreshing...please wait");
    none.HandleList = std::make_shared<THandleList>();
    other.Refresh(none);
    EXPECT_EQ(other.Page<TPMHandlesPage>(pmpHandles).HandleList->EmptyText(),
              L"Handles cannot be retrieved for this process");
}

namespace {

// Owner tables of the test's own, rows of one process.
struct TPMConnectionTables : IConnectionSource {
    // Read returns a copy of the matching vector, so rows changed between refreshes show at the
    // next RefreshData. Any other table reads as empty.
    std::vector<TConnectionRow> Tcp4, Tcp6, Udp4;
    std::optional<std::vector<TConnectionRow>> Read(TConnectionTable ATable) override {
        switch (ATable) {
        case TConnectionTable::ctTcp4:
            return Tcp4;
        case TConnectionTable::ctTcp6:
            return Tcp6;
        case TConnectionTable::ctUdp4:
            return Udp4;
        default:
            return std::vector<TConnectionRow>{};
        }
    }
};

// Ports are stored with htons in network byte order, as in the Windows owner tables. The remote
// address is set only for a nonzero remote port. State uses the TCP state numbers, where 2 shows
// as Listen and 5 as Established.
TConnectionRow PMRow(DWORD APid, std::uint16_t ALocalPort, std::uint16_t ARemotePort, std::uint32_t AState) {
    TConnectionRow r;
    r.PID = APid;
    r.Local.IPv4 = 0x0100007F; // 127.0.0.1
    r.Local.IPv6[15] = 1;      // ::1
    r.LocalPort = std::uint32_t(htons(ALocalPort));
    r.RemotePort = std::uint32_t(htons(ARemotePort));
    if (ARemotePort) {
        r.Remote.IPv4 = 0x0100007F;
        r.Remote.IPv6[15] = 1;
    }
    r.State = AState;
    return r;
}

} // namespace

TEST(PMDetailPages, ConnectionsOfTheProcessKeepTheirFocusAndShowTheirEndpoints) {
    constexpr DWORD pid = 4711;
    auto tables = std::make_unique<TPMConnectionTables>();
    TPMConnectionTables& t = *tables;
    // The monitor takes ownership of the tables, and t stays a reference to them so the test can
    // change rows later.
    TNetConMonThread monitor(nullptr, std::move(tables));
    TPMPagesHost host({.NetConMon = &monitor});
    TProcessRecord record;
    record.PID = pid;
    // With empty tables, the page has nothing and its tab stays hidden.
    monitor.RefreshData();
    host.Refresh(record);
    auto& page = host.Page<TPMConnectionsPage>(pmpConnections);
    EXPECT_FALSE(page.TabVisible());

    // A listener, an IPv6 connection and a UDP endpoint appear at the next refresh; another process's
    // endpoint does not.
    t.Tcp4 = {PMRow(pid, 45678, 0, 2), PMRow(pid + 1, 45679, 0, 2)};
    t.Tcp6 = {PMRow(pid, 50000, 443, 5)};
    t.Udp4 = {PMRow(pid, 5353, 0, 0)};
    monitor.RefreshData();
    host.Show(pmpConnections, record);
    host.Refresh(record);
    EXPECT_TRUE(page.TabVisible());
    EXPECT_EQ(page.Caption(), L"Connections (3)");
    TTreeList& list = *page.NCList;
    // Column 1 is the local port, unique across the rows.
    const int listen = PMNodeOf(list, 1, L"45678"), v6 = PMNodeOf(list, 1, L"50000"),
              udp = PMNodeOf(list, 1, L"5353");
    ASSERT_NE(listen, kNoNode);
    ASSERT_NE(v6, kNoNode);
    ASSERT_NE(udp, kNoNode);
    // The columns are local address, local port, remote address, remote port, protocol and state;
    // a listener has no remote endpoint.
    const std::vector<std::wstring> listenRow = {L"127.0.0.1", L"45678", L"", L"", L"TCP", L"Listen"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(list.OnGetText(listen, c), listenRow[c]) << c;
    EXPECT_EQ(list.OnGetText(v6, 4), L"TCP6");
    EXPECT_EQ(list.OnGetText(v6, 5), L"Established");
    // UDP rows have no remote port and no state.
    EXPECT_EQ(list.OnGetText(udp, 2), L"");
    EXPECT_EQ(list.OnGetText(udp, 5), L"");
    EXPECT_EQ(list.OnGetText(udp, 4), L"UDP");
    EXPECT_FALSE(page.pDetails->Visible());

    // The focused connection stays focused across refreshes, re-sorted or not, and shows its endpoints.
    list.SetFocusedNode(v6);
    EXPECT_TRUE(page.pDetails->Visible());
    EXPECT_EQ(page.eLocal->Text(), L"::1:50000");
    EXPECT_EQ(page.eRemote->Text(), L"::1:443");
    list.SetSort(1, 1);
    // The new row goes first and the list is sorted by port, so the focus must follow the
    // connection, not the row position.
    t.Tcp4.insert(t.Tcp4.begin(), PMRow(pid, 60000, 0, 2));
    monitor.RefreshData();
    host.Refresh(record);
    EXPECT_EQ(page.Caption(), L"Connections (4)");
    ASSERT_NE(page.FocusedConnection(), nullptr);
    EXPECT_EQ(page.FocusedConnection()->LocalPort, 50000u);
    // Copies the focused connection's remote endpoint in the form shown.
    page.CopyRemoteAddress();
    EXPECT_EQ(ClipboardText().value_or(L""), L"::1:443");
    host.Screenshots(L"connections");

    // The connection gone: nothing is focused and the details hide.
    t.Tcp6.clear();
    monitor.RefreshData();
    host.Refresh(record);
    EXPECT_EQ(page.FocusedConnection(), nullptr);
    EXPECT_FALSE(page.pDetails->Visible());
}

TEST(PMDetailPages, ServicesOfTheProcessAreListedAndStoppedWithAConfirmation) {
    const std::wstring prefix = L"VantoraPMPages";
    // Removes services left with this prefix before installing a new one.
    RemoveServicesOf(prefix);
    TInstalledService service(prefix, L"Hosted");
    ASSERT_TRUE(service.Installed());
    ASSERT_TRUE(SvcStart(service.Name(), true));
    TSvcListMonThread monitor(nullptr);
    TServiceRecord hosted;
    // The service's PID is set once its process runs; the page lists services by that PID.
    ASSERT_TRUE(Eventually([&] {
        monitor.RefreshData();
        hosted = monitor.GetRecordByName(service.Name());
        return hosted.PID != 0;
    }));
    TPMPagesHost host({.SvcListMon = &monitor});
    TProcessRecord record;
    record.PID = hosted.PID;
    host.Show(pmpServices, record);
    host.Refresh(record);
    auto& page = host.Page<TPMServicesPage>(pmpServices);
    EXPECT_TRUE(page.TabVisible());
    EXPECT_EQ(page.Caption(), L"Services (1)");
    const int node = PMNodeOf(*page.SvcList, 0, service.Name());
    ASSERT_NE(node, kNoNode);
    // Column 1 holds the display name.
    EXPECT_EQ(page.SvcList->OnGetText(node, 1), L"Vantora test Hosted");
    page.SvcList->SetFocusedNode(node);
    host.Refresh(record);
    ASSERT_NE(page.FocusedService(), nullptr) << "a refresh keeps the focused service";
    page.PopupMenuPopup();
    EXPECT_TRUE(page.mmStop->Enabled());
    EXPECT_TRUE(page.mmRestart->Enabled());
    EXPECT_TRUE(page.mmProperties->Enabled());
    host.Screenshots(L"services");

    TSeenBox seen;
    // StopService blocks in the confirmation box, so another thread answers it.
    std::thread answer = AnswerBox(L"Confirmation", IDYES, seen);
    page.StopService();
    answer.join();
    EXPECT_EQ(seen.Text, L"Do you really want to stop service Vantora test Hosted?");
    // The stop runs asynchronously; Busy clears when it is done.
    ASSERT_TRUE(PumpUntil([&] { return !page.Busy(); }));
    // A stopped service reports PID 0 once the monitor refreshes.
    ASSERT_TRUE(Eventually([&] {
        monitor.RefreshData();
        return monitor.GetRecordByName(service.Name()).PID == 0;
    }));
    host.Refresh(record);
    EXPECT_FALSE(page.TabVisible()) << "the process hosts no service any more";
}
