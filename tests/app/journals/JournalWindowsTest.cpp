// The machine journal and the user accounts windows over fake logs and accounts: they open at once, fill
// from their background task, and keep to the opener's rules (OK hides, closing frees).
#include <gtest/gtest.h>
#include <windows.h>
#include "app/journals/JournalWindows.h"
#include "app/journals/MJWindow.h"
#include "app/journals/UAWindow.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Fake event logs: four fixed records for the System log, and two security logon records for any
// other log name.
class TFakeEventLogs : public IEventLogReader {
public:
    bool ReadLog(const std::wstring& ALog, const std::vector<std::wstring>&,
                 std::vector<TLogRecord>& ARecords, std::uint32_t&) override {
        // Every record is AHours past midnight of one base day, so hours 30 and 31 fall on the
        // next day.
        const TDateTime day = *TryEncodeDate(2026, 12, 12);
        auto add = [&](std::uint32_t AId, const wchar_t* ASource, double AHours,
                       std::vector<std::wstring> AStrings) {
            // The 64-bit field is the time in 100-ns ticks: one hour is 3,600 s × 10^7 = 3.6e10,
            // the 36e9 factor.
            ARecords.push_back({AId, ASource, day + AHours / 24, static_cast<std::uint64_t>(AHours * 36e9),
                                std::move(AStrings)});
        };
        if (ALog == L"System") {
            add(12, L"Microsoft-Windows-Kernel-General", 8, {});
            add(19, L"Microsoft-Windows-WindowsUpdateClient", 9, {L"Security update KB500"});
            // A crash record whose strings carry a time and date. It sits at hour 30, but the
            // journal counts it on the date written in it, so the first day has 8, 8.5, 9, 10 and
            // the crash (five rows) and the second day has only hour 31.
            add(6008, L"EventLog", 30, {L"23:10:00", L"2026-12-12"});
            add(12, L"Microsoft-Windows-Kernel-General", 31, {});
        } else {
            std::vector<std::wstring> logon(20, L"-");
            logon[4] = L"S-1-5-21-1", logon[5] = L"ann", logon[6] = L"TESTBOX", logon[7] = L"0x1",
            logon[8] = L"2", logon[18] = L"127.0.0.1", logon[19] = L"0";
            add(4624, L"Microsoft-Windows-Security-Auditing", 8.5, logon);
            // A failed logon record with fourteen strings, most of them empty.
            add(4625, L"Microsoft-Windows-Security-Auditing", 10,
                {L"", L"", L"", L"", L"S-1-0-0", L"mallory", L"", L"", L"", L"", L"", L"", L"", L"WS2"});
        }
        return true;
    }
};

// Fake accounts: two users, one local group and one global group with fixed memberships. Every
// call that returns a code returns 0.
class TFakeAccounts : public IAccountSource {
public:
    std::uint32_t Users(std::vector<TUserInfo>& AUsers) override {
        // The first user has a full name, a last logon and a logon count; the disabled guest has
        // none of these.
        AUsers = {{.Name = L"ann",
                   .Sid = L"S-1-5-21-1",
                   .SidType = 1,
                   .FullName = L"Ann Example",
                   .LastLogon = *TryEncodeDate(2026, 12, 1),
                   .LogonCount = 7},
                  {.Name = L"guest", .Sid = L"S-1-5-21-501", .SidType = 1, .Disabled = true}};
        return 0;
    }
    std::uint32_t LocalGroups(std::vector<TGroupInfo>& AGroups) override {
        AGroups = {
            {.Name = L"Administrators", .Comment = L"Full control", .Sid = L"S-1-5-32-544", .SidType = 4}};
        return 0;
    }
    std::uint32_t GlobalGroups(std::vector<TGroupInfo>& AGroups) override {
        AGroups = {{.Name = L"None", .Sid = L"S-1-5-21-513", .SidType = 2}};
        return 0;
    }
    std::vector<std::wstring> UserLocalGroups(const std::wstring& AUser) override {
        // Any user but the first belongs only to Guests.
        return AUser == L"ann" ? std::vector<std::wstring>{L"Administrators", L"Remote Desktop Users"}
                               : std::vector<std::wstring>{L"Guests"};
    }
    std::vector<std::wstring> UserGlobalGroups(const std::wstring&) override { return {L"None"}; }
    std::vector<std::wstring> LocalGroupMembers(const std::wstring&) override { return {L"TESTBOX\\ann"}; }
    std::vector<std::wstring> GlobalGroupMembers(const std::wstring&) override { return {L"ann", L"guest"}; }
};

TJournalSources FakeSources() {
    TJournalSources s;
    // Factories rather than objects, so that each window builds its own reader and account source.
    s.EventLogs = [] { return std::make_unique<TFakeEventLogs>(); };
    s.Accounts = [] { return std::make_unique<TFakeAccounts>(); };
    s.Computer = L"TESTBOX";
    // Matches the first user's SID, so that account's row is bold in the accounts window.
    s.CurrentUserSid = L"S-1-5-21-1";
    return s;
}

// Saves one screenshot in the light theme, then switches to dark, reapplies the list's theme and
// repaints before saving a second.
void Screenshots(HWND AWnd, const std::wstring& AName, TTreeList& AList) {
    PumpUntilIdle();
    SaveScreenshot(AWnd, AName);
    TLightThemeAfter light;
    TTheme::Instance().SetDark(true);
    AList.ApplyTheme();
    InvalidateRect(AWnd, nullptr, TRUE);
    PumpUntilIdle();
    SaveScreenshot(AWnd, AName + L"_dark");
}

} // namespace

TEST(JournalWindows, MachineJournalByDay) {
    Twnd_kq_MJ& mj = ShowMachineJournal(nullptr, FakeSources());
    ASSERT_TRUE(PumpUntil([&] { return !mj.Loading(); }));
    EXPECT_EQ(mj.Caption(), L"Machine Journal");
    // Six records: four from System and two from the other log.
    EXPECT_EQ(mj.tb.Caption(), L"6 item(s)");
    const TTreeNodes& nodes = mj.Tree.Nodes();
    const std::vector<int>& days = nodes.Children(kNoNode);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(nodes.Children(days[0]).size(), 5u); // the crash shows on the day written in it
    EXPECT_EQ(nodes.Children(days[1]).size(), 1u);
    auto text = [&](int ANode, int AColumn) { return mj.Tree.OnGetText(ANode, AColumn); };
    // The second row of the first day is the successful logon at hour 8.5, which follows the
    // record at hour 8.
    const int login = nodes.Children(days[0])[1];
    // The user is shown by the account's full name, which comes from the fake accounts through the
    // record's SID.
    EXPECT_EQ(text(login, 1), L"User Ann Example logged in locally");
    EXPECT_EQ(text(login, 2), L"Source IP: 127.0.0.1:0");
    TCellStyle style;
    mj.Tree.OnGetCellStyle(login, 1, style);
    EXPECT_EQ(style.Text, RGB(0xFF, 0x72, 0x1F));
    EXPECT_NE(text(days[0], 0).find(L"(5 events)"), std::wstring::npos);
    // The last row has the focus; the day's caption shows beside the count.
    EXPECT_EQ(mj.Tree.FocusedNode(), nodes.Children(days[1])[0]);
    EXPECT_NE(mj.tbDay.Caption().find(L"(1 events)"), std::wstring::npos);
    Screenshots(mj.Handle(), L"machine_journal", mj.Tree);

    // "OK" hides the window and the next open shows the same one; closing frees it.
    mj.bOK.Click();
    // The same object is returned and shown again after OK hid it.
    EXPECT_EQ(&ShowMachineJournal(nullptr, FakeSources()), &mj);
    EXPECT_TRUE(IsWindowVisible(mj.Handle()));
    mj.Close();
    PumpUntilIdle();
    // Closing frees the window, so the accessor returns null.
    EXPECT_EQ(MachineJournalWindow(), nullptr);
}

TEST(JournalWindows, UserAccountsWithMemberships) {
    Twnd_kq_UA& ua = ShowUserAccounts(nullptr, FakeSources());
    ASSERT_TRUE(PumpUntil([&] { return !ua.Loading(); }));
    // Four rows: the two users followed by the two groups.
    EXPECT_EQ(ua.tb.Caption(), L"4 item(s)");
    ASSERT_EQ(ua.Rows().size(), 4u);
    const TUserInfo& ann = ua.Rows()[0];
    EXPECT_EQ(ua.CellText(ann, uacSidType), L"SidTypeUser");
    // Local groups come first and then global groups, joined by commas; the name with spaces is
    // quoted.
    EXPECT_EQ(ua.CellText(ann, uacMembership), L"Administrators,\"Remote Desktop Users\",None");
    EXPECT_EQ(ua.CellText(ann, uacExpiration), L"Never");
    EXPECT_FALSE(ua.CellText(ann, uacLastLogon).empty());
    EXPECT_EQ(ua.CellText(ua.Rows()[1], uacLastLogon), L""); // never logged on
    EXPECT_EQ(ua.CellText(ua.Rows()[1], uacActive), L"");    // disabled
    EXPECT_NE(ua.CellText(ann, uacActive), L"");
    // The fourth row is the global group, whose members come from GlobalGroupMembers.
    EXPECT_EQ(ua.CellText(ua.Rows()[3], uacMembership), L"ann,guest");
    TCellStyle style;
    ua.Tree.OnGetCellStyle(ua.Tree.Nodes().NodeAt(0), uacName, style);
    EXPECT_TRUE(style.Bold); // the running user's account
    Screenshots(ua.Handle(), L"user_accounts", ua.Tree);
    ua.Close();
    PumpUntilIdle();
    EXPECT_EQ(UserAccountsWindow(), nullptr);
}

TEST(JournalWindows, UptimeGaugeAndStartLabelOpenTheJournal) {
    TMainWindowFixture fx({}, L"vantora_journal_open_test");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    wnd->JournalSources = FakeSources();
    // The main window must have set the gauge's double-click handler before the test calls it.
    ASSERT_TRUE(wnd->TimeGauge.OnDblClick);
    wnd->TimeGauge.OnDblClick();
    Twnd_kq_MJ* mj = MachineJournalWindow();
    ASSERT_NE(mj, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !mj->Loading(); }));
    EXPECT_EQ(mj->Records().size(), 6u);
    wnd->lStartup.OnClick();
    // A second way of opening the journal shows the window that is already open.
    EXPECT_EQ(MachineJournalWindow(), mj); // the open one is shown again
    mj->Close();
    PumpUntilIdle();
    wnd.reset();
    // Removes the WM_QUIT posted when the main window was destroyed, so that later tests still
    // pump messages.
    DrainQuit();
}
