// The updates scan of a main window inside the test process against a fake update agent: the warning
// button only with a severity, both pages of the Windows Updates window, one scan at a time; and the
// program's own update check against a server of the test's own on 127.0.0.1.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <thread>
#include "app/main/MainWindow.h"
#include "tests/app/updates/DocumentHttpServer.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/core/updates/FakeUpdateAgent.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/Theme.h"

using namespace vantora;

namespace {

// Builds an agent update with only a title, a severity and a download size set; an empty severity
// stands for none.
TAgentUpdate PendingUpdate(std::wstring ATitle, std::wstring ASeverity, std::uint64_t ASize) {
    TAgentUpdate u;
    u.Title = std::move(ATitle);
    u.MsrcSeverity = std::move(ASeverity);
    u.MaxDownloadSize = ASize;
    return u;
}

// Runs a main window against the given fake agent; AIni becomes the settings file of the fixture.
struct TUpdatesFixture {
    explicit TUpdatesFixture(std::shared_ptr<test::TFakeUpdateAgent> AAgent, const std::string& AIni = {})
        : Fx(AIni, L"vantora_updates_test"), Agent(std::move(AAgent)) {
        Wnd.reset(new Twnd_kq_Main(Fx.Args));
        // The agent is set before Start, so the startup scan already searches the fake.
        Wnd->UpdateAgent = Agent;
        Wnd->OnStartupFinished = [this] { Started = true; };
        Wnd->Start();
    }
    ~TUpdatesFixture() {
        // A held search is released before the window is destroyed.
        Agent->Hold = false;
        Wnd.reset();
        test::DrainQuit();
    }
    bool Journalled(std::wstring_view AText) const {
        for (const std::wstring& line : Wnd->Journal().Lines())
            if (line.find(AText) != std::wstring::npos) return true;
        return false;
    }
    // Both conditions are needed: the journal line may appear before the scanner reports that it
    // has stopped.
    bool ScanFinished() {
        return Journalled(L"System update scan task finished") && !Wnd->FUpdates->Scanning();
    }
    test::TMainWindowFixture Fx;
    std::shared_ptr<test::TFakeUpdateAgent> Agent;
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> Wnd;
    bool Started = false;
};

} // namespace

TEST(UpdatesScan, WarningOnlyWithASeverityAndBothPagesFilled) {
    // The same setup is run without and with a severity; only the second run should show the
    // warning button.
    for (const bool severity : {false, true}) {
        auto agent = std::make_shared<test::TFakeUpdateAgent>();
        // Sizes 2048 + 1024 = 3072 bytes, which the caption shows as "3.00 KB".
        agent->Updates = {PendingUpdate(L"Feature pack", L"", 2048),
                          PendingUpdate(L"Security fix", severity ? L"Critical" : L"", 1024)};
        // Half fix has the later install date, 45100 against 45000, so it must come first; its
        // ResultCode 3 is the "succeeded with errors" case.
        agent->History = {{.Title = L"Old fix", .InstallDate = 45000, .Operation = 1, .ResultCode = 2},
                          {.Title = L"Half fix", .InstallDate = 45100, .Operation = 1, .ResultCode = 3}};
        TUpdatesFixture fx(agent);
        ASSERT_TRUE(test::PumpUntil([&] { return fx.Started && fx.ScanFinished(); }));
        EXPECT_TRUE(fx.Journalled(L"System update scan task started"));
        EXPECT_EQ(fx.Wnd->obAU->Visible(), severity);
        EXPECT_FALSE(fx.Wnd->imgAUWait->Visible());
        EXPECT_TRUE(fx.Wnd->FUpdates->Timer().Enabled()) << "the hourly scan follows";

        // The warning button (or the menu's item) opens the window; the button then goes.
        if (severity)
            fx.Wnd->obAU->Click();
        else
            fx.Wnd->ToolWindows.WindowsUpdates();
        Twnd_kq_MU* window = fx.Wnd->FUpdates->Window();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(fx.Wnd->obAU->Visible());
        test::PumpUntilIdle();
        EXPECT_EQ(window->vtAU.Nodes().Count(), 2);
        EXPECT_EQ(window->vtUH.Nodes().Count(), 2);
        EXPECT_EQ(window->obAU.Caption(), L"Available updates (2 / 3.00 KB)");
        EXPECT_EQ(window->obUH.Caption(), L"Update history (2)");
        // Newest first; "succeeded with errors" has image 9.
        const int first = window->vtUH.Nodes().Children(kNoNode)[0];
        EXPECT_EQ(window->vtUH.OnGetText(first, 1), L"Half fix");
        EXPECT_EQ(window->vtUH.OnGetImageIndex(first), 9);
        if (severity) {
            test::TLightThemeAfter light;
            window->SetBounds(40, 40, 700, 420);
            // Screenshots are taken of both pages in the light and the dark theme.
            for (const bool dark : {false, true}) {
                TTheme::Instance().SetDark(dark);
                for (int page = 0; page < 2; ++page) {
                    window->SelectPage(page);
                    test::PumpUntilIdle();
                    test::SaveScreenshot(window->Handle(),
                                         std::wstring(page ? L"updates_history" : L"updates_available") +
                                             (dark ? L"_dark" : L"_light"));
                }
            }
        }
    }
}

TEST(UpdatesScan, OneScanAtATimeAndTheErrorShows) {
    auto agent = std::make_shared<test::TFakeUpdateAgent>();
    // Every search fails with this text, so no scan finds any updates.
    agent->SearchError = L"CreateUpdateSearcher: Not implemented";
    TUpdatesFixture fx(agent);
    ASSERT_TRUE(test::PumpUntil([&] { return fx.Started && fx.ScanFinished(); }));
    // Only the startup scan has searched so far.
    EXPECT_EQ(agent->Searches, 1);
    // A window over a scan that found nothing scans again when it opens, and shows why the list is empty.
    fx.Wnd->ToolWindows.WindowsUpdates();
    Twnd_kq_MU* window = fx.Wnd->FUpdates->Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return !window->Refreshing(); }));
    EXPECT_EQ(window->vtAU.EmptyText(), L"CreateUpdateSearcher: Not implemented");
    // Opening the window caused the second search.
    EXPECT_EQ(agent->Searches, 2);

    // A scan that takes a while: neither the window's Refresh nor the hourly tick starts another.
    agent->Hold = true;
    window->Refresh();
    // Waits until the third search has actually started before asking for more.
    ASSERT_TRUE(test::PumpUntil([&] { return agent->Searches == 3; }));
    EXPECT_FALSE(window->bRefresh.Visible());
    EXPECT_EQ(window->vtAU.EmptyText(), L"Refreshing...please wait");
    window->Refresh();
    // The hourly path asks for a scan while one is still running.
    fx.Wnd->FUpdates->Start(false);
    // Gives any extra search time to start before the count is checked.
    test::PumpFor(200);
    agent->Hold = false;
    ASSERT_TRUE(test::PumpUntil([&] { return !window->Refreshing(); }));
    test::PumpFor(100);
    // Neither request while the search was held started a search of its own.
    EXPECT_EQ(agent->Searches, 3);
    EXPECT_TRUE(window->bRefresh.Visible());
}

TEST(UpdateCheck, AsksAboutANewerVersionOnlyAndOpensOnlyHttpsPages) {
    test::TDocumentHttpServer server;
    const std::wstring url = server.Url();
    const std::string ini =
        "[Settings]\r\nUpdateCheck=1\r\nUpdateCheckURL=" + std::string(url.begin(), url.end()) + "\r\n";
    struct Case {
        const char* Body;
        const wchar_t* BoxTitle; // nullptr: no box
        bool Opened;
    };
    // A newer version with an https page asks, and opens the page on Yes. With an http page it
    // only informs. An older version, or a reply without a page, shows no box.
    const Case cases[] = {
        {R"({"version":"99.0","page":"https://example.org/get"})", L"Confirmation", true},
        {R"({"version":"99.0","page":"http://example.org/get"})", L"Information", false},
        {R"({"version":"0.1","page":"https://example.org/get"})", nullptr, false},
        {R"({"version":"99.0"})", nullptr, false},
    };
    for (const Case& c : cases) {
        server.SetBody(c.Body);
        auto agent = std::make_shared<test::TFakeUpdateAgent>();
        test::TSeenBox seen;
        std::thread answer;
        // The answering thread starts before the fixture, so it is waiting when the box appears
        // during startup.
        if (c.BoxTitle)
            answer =
                test::AnswerBox(c.BoxTitle, c.BoxTitle == std::wstring(L"Confirmation") ? IDYES : IDOK, seen);
        std::wstring opened;
        TUpdatesFixture fx(agent, ini);
        fx.Wnd->OnOpenDownloadPage = [&](const std::wstring& AUrl) { opened = AUrl; };
        ASSERT_TRUE(test::PumpUntil([&] { return fx.Journalled(L"Update check finished"); }));
        if (answer.joinable()) {
            ASSERT_TRUE(test::PumpUntil([&] { return seen.Found; }));
            answer.join();
            // 27 is the length of "New version 99.0 available.", so only that first sentence is
            // compared.
            EXPECT_EQ(seen.Text.substr(0, 27), L"New version 99.0 available.");
        }
        // Lets a late open of the page happen before the result is checked.
        test::PumpFor(100);
        EXPECT_EQ(opened, c.Opened ? L"https://example.org/get" : L"") << c.Body;
        EXPECT_TRUE(fx.Journalled(L"Update check started"));
    }
    // Each of the four cases made exactly one request.
    EXPECT_EQ(server.Requests(), 4);
}
