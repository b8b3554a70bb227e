// The Sessions page of a running main window over a terminal-services source of the test's own (Wine lists
// no sessions and reports no changes): the sessions with their state and client columns, the journal of
// the session changes the window is sent, and "Save..." read back as CSV.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include "app/sessions/SessionsPage.h"
#include "core/sessions/SessionTexts.h"
#include "tests/app/DialogDriver.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/platform/FileBytes.h"
#include "tests/support/CsvReader.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/window/FileDialogs.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Sessions the test sets; the commands change them as the system would.
class TFakeTerminalServices : public ITerminalServices {
public:
    std::map<std::uint32_t, TSessionRecord> FSessions;
    std::vector<std::uint32_t> FDisconnected;

    std::optional<std::vector<TSessionRecord>> Sessions() override {
        std::vector<TSessionRecord> list;
        for (const auto& [id, s] : FSessions)
            list.push_back(s);
        return list;
    }
    std::optional<TSessionRecord> Session(std::uint32_t AID) override {
        const auto it = FSessions.find(AID);
        if (it == FSessions.end()) return TSessionRecord{.ID = AID};
        return it->second;
    }
    bool SendMessage(std::uint32_t, const std::wstring&, const std::wstring&) override { return true; }
    bool Disconnect(std::uint32_t AID) override {
        FDisconnected.push_back(AID);
        FSessions[AID].State = wsDisconnected;
        return true;
    }
    bool Logoff(std::uint32_t AID) override {
        FSessions.erase(AID);
        return true;
    }
};

TSessionRecord FakeSession(std::uint32_t AID, const wchar_t* AWinSta, const wchar_t* AUser,
                           std::int32_t AState) {
    TSessionRecord s;
    s.ID = AID;
    s.WinSta = AWinSta;
    s.Username = AUser;
    s.State = AState;
    return s;
}

std::vector<std::wstring> RowTexts(TTreeList& AList, int AColumn) {
    std::vector<std::wstring> texts;
    for (int n : AList.Nodes().NodesInOrder())
        texts.push_back(AList.OnGetText(n, AColumn));
    return texts;
}

} // namespace

TEST(SessionsPage, ListsSessionsJournalsEventsAndSavesTheJournal) {
    TMainWindowFixture fx({}, L"vantora_sespage_test");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TSessionsPage& page = *wnd->FindPage<TSessionsPage>();
    auto owned = std::make_unique<TFakeTerminalServices>();
    TFakeTerminalServices& fake = *owned;
    fake.FSessions[0] = FakeSession(0, L"Services", L"", wsDisconnected);
    fake.FSessions[1] = FakeSession(1, L"Console", L"ann", wsActive);
    TSessionRecord remote = FakeSession(3, L"RDP-Tcp#1", L"bob", wsActive);
    remote.ClientName = L"LAPTOP";
    remote.ClientAddress = L"10.0.0.7";
    remote.ClientBuildNumber = 9600;
    remote.ClientDisplayWidth = 1920;
    remote.ClientDisplayHeight = 1080;
    remote.ClientDisplayDepth = 32;
    fake.FSessions[3] = remote;
    fake.FSessions[4] = FakeSession(4, L"RDP-Tcp", L"", wsListen);
    page.SetSource(std::move(owned));
    page.SetSessionKinds(L"Local");
    wnd->Start();
    wnd->SelectPage(mpSes);

    // Listed with their state and client columns.
    EXPECT_EQ(RowTexts(page.SesList, sscID), (std::vector<std::wstring>{L"0", L"1", L"3", L"4"}));
    EXPECT_EQ(RowTexts(page.SesList, sscStatus),
              (std::vector<std::wstring>{L"Disconnected", L"Active", L"Active", L"Listen"}));
    EXPECT_EQ(RowTexts(page.SesList, sscClientOS)[2], L"Windows 8 / Windows Server 2012");
    EXPECT_EQ(RowTexts(page.SesList, sscDisplay)[2], L"1920 x 1080 @ 32-bit");
    EXPECT_EQ(RowTexts(page.SesList, sscAddress)[2], L"10.0.0.7");
    EXPECT_EQ(RowTexts(page.SesList, sscClientName)[2], L"LAPTOP");
    EXPECT_EQ(wnd->FTabs[mpSes]->Caption(), L"Sessions (4)");

    // Logon, lock, unlock and logoff as the system sends them, in order and with the right user: a new
    // session is listed before its entry, one that ends keeps its client data for its entry.
    auto send = [&](std::uint32_t AEvent, std::uint32_t AID) {
        SendMessageW(wnd->Handle(), WM_WTSSESSION_CHANGE, AEvent, AID);
    };
    TSessionRecord carl = FakeSession(5, L"RDP-Tcp#2", L"carl", wsActive);
    carl.ClientName = L"TABLET";
    fake.FSessions[5] = carl;
    send(seSessionLogon, 5);
    send(seSessionLock, 3);
    send(seSessionUnlock, 3);
    send(seSessionLogon, 1);
    // Gone from the system when its logoff arrives; the page still lists it for the entry.
    fake.FSessions.erase(5);
    send(seSessionLogoff, 5);
    const std::vector<TSesJournalRecord>& journal = page.Journal();
    ASSERT_EQ(journal.size(), 5u);
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {{L"Session logon", L"TABLET\\carl"},
                                                                  {L"Session lock", L"LAPTOP\\bob"},
                                                                  {L"Session unlock", L"LAPTOP\\bob"},
                                                                  {L"Session logon", L"ann"},
                                                                  {L"Session logoff", L"TABLET\\carl"}};
    for (std::size_t i = 0; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].Event, expected[i].first) << i;
        EXPECT_EQ(journal[i].Username, expected[i].second) << i;
        EXPECT_EQ(journal[i].SesType, L"Local");
    }
    EXPECT_EQ(journal[1].IPAddress, L"10.0.0.7");
    EXPECT_EQ(journal[1].OSName, L"Windows 8 / Windows Server 2012");
    EXPECT_EQ(page.SesJouPanel.Caption(), L"Journal (5)");
    // The logoff refreshed the list after its entry.
    EXPECT_EQ(page.Sessions().size(), 4u);

    // "Save..." round-trips through a CSV reader, a user name with ";" and a quote included.
    TSessionRecord odd = FakeSession(6, L"RDP-Tcp#3", L"o\"neil;x", wsActive);
    fake.FSessions[6] = odd;
    send(seSessionLogon, 6);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring file = std::wstring(temp) + L"vantora_session_journal.csv";
    DeleteFileW(file.c_str());
    std::wstring proposed;
    SetSaveFileHook([&](const TSaveFileQuery& AQuery) -> std::optional<std::wstring> {
        proposed = AQuery.FileName;
        return file;
    });
    page.SaveJournal();
    SetSaveFileHook({});
    EXPECT_TRUE(proposed.ends_with(L"_SessionJournal.csv")) << testing::PrintToString(proposed);
    const auto rows = ParseCsvFile(ReadAll(file), L';');
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 7u);
    EXPECT_EQ((*rows)[0], (std::vector<std::wstring>{L"Timestamp", L"Session", L"Type", L"Name",
                                                     L"IP Address", L"OS", L"Display", L"Event"}));
    EXPECT_EQ((*rows)[6][3], L"o\"neil;x");
    EXPECT_EQ((*rows)[6][7], L"Session logon");
    EXPECT_EQ((*rows)[2][3], L"LAPTOP\\bob");
    DeleteFileW(file.c_str());

    // The filter matches any part of the window station name.
    wnd->eFilter.SetText(L"tcp#");
    wnd->acRefresh->Execute();
    EXPECT_EQ(RowTexts(page.SesList, sscID), (std::vector<std::wstring>{L"3", L"6"}));

    // Disconnect, confirmed: the session is disconnected and the list shows it.
    page.SesList.SetFocusedNode(page.SesList.Nodes().NodeAt(0));
    EXPECT_TRUE(page.acSesDiscon->Enabled());
    {
        std::wstring question;
        TWhenShown yes(L"#32770", [&](HWND ABox) {
            wchar_t text[512] = {};
            GetDlgItemTextW(ABox, 0xFFFF, text, 512);
            question = text;
            Click(GetDlgItem(ABox, IDYES));
        });
        page.acSesDiscon->Execute();
        EXPECT_EQ(question, L"Do you really want to disconnect session [3]bob?");
    }
    EXPECT_EQ(fake.FDisconnected, std::vector<std::uint32_t>{3});
    EXPECT_EQ(RowTexts(page.SesList, sscStatus)[0], L"Disconnected");
    EXPECT_FALSE(page.acSesDiscon->Enabled());
    EXPECT_TRUE(page.acSesLogoff->Enabled());

    wnd->eFilter.SetText(L"");
    wnd->acRefresh->Execute();
    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"sessions_page");
    wnd->SwitchStyle(true);
    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"sessions_page_dark");
    wnd->SwitchStyle(false);
    wnd.reset();
    DrainQuit();
}
