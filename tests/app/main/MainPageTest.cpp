// The frame's side of the page contract: a page of the test's own in the table is shown and hidden with its
// tab, refreshed with the filter box's text, ticked by the monitors it asks for, and its list is the one
// the shared header menu acts on; Ctrl+Tab moves over the pages whose tabs show; the monitors it asks for
// keep their pace while it shows.
#include <gtest/gtest.h>
#include <windows.h>
#include <utility>
#include "app/main/MainWindow.h"
#include "tests/app/MainWindowFixture.h"
#include "ui/lists/TreeList.h"

using namespace vantora;

namespace {

// The fake takes the debug journal's place: that page owns no list and no commands, so replacing it leaves
// nothing of the old page registered with the frame (the System page's list and commands would be).
constexpr int kFakePage = mpDebug;

class TRecordingPage : public TMainPage {
public:
    TRecordingPage(Twnd_kq_Main& AMain, int AIndex, TPageTraits ATraits)
        : TMainPage(AMain, AIndex, ATraits), List(&Card(), {.Align = TAlign::alClient, .Name = L"FakeList"}) {
        List.AddColumn(L"Name", 100);
    }
    void Shown() override { Events.push_back(L"shown"); }
    void Hidden() override { Events.push_back(L"hidden"); }
    void ProcessTick(TSysProcMonThread&) override { ++ProcessTicks; }
    void ServiceTick(TSvcListMonThread&) override { ++ServiceTicks; }
    TTreeList* ShownList() override { return &List; }
    std::vector<std::wstring> Events;
    std::vector<std::wstring> Refreshes;
    int ProcessTicks = 0, ServiceTicks = 0;
    TTreeList List;

protected:
    void Refreshed() override { Refreshes.push_back(FilterText()); }
};

void PressCtrlTab(HWND AWindow, bool AShift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    keys[VK_SHIFT] = AShift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG msg{AWindow, WM_KEYDOWN, VK_TAB, 0};
    TApplication::Instance().DispatchOne(msg);
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

} // namespace

TEST(MainPages, AFakePageIsShownHiddenRefreshedAndTicked) {
    test::TMainWindowFixture fx({}, L"vantora_mainpage_test");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    auto owned = std::make_unique<TRecordingPage>(
        *wnd, kFakePage,
        TPageTraits{.HasFilter = true, .Refreshable = true, .Ticks = ptProcesses | ptServices});
    TRecordingPage& page = *owned;
    wnd->ReplacePage(std::move(owned));
    bool started = false;
    wnd->OnStartupFinished = [&] { started = true; };
    wnd->Start();
    ASSERT_TRUE(test::PumpUntil([&] { return started; }, 15000));

    // Process ticks reach it whether it shows or not.
    ASSERT_TRUE(test::PumpUntil([&] { return page.ProcessTicks >= 2; }, 15000));

    wnd->FTabs[kFakePage]->Click();
    EXPECT_EQ(page.Events, std::vector<std::wstring>{L"shown"});
    // Shown, it has the service monitor at its pace: the service ticks come.
    ASSERT_TRUE(test::PumpUntil([&] { return page.ServiceTicks >= 1; }, 15000));
    EXPECT_TRUE(wnd->eFilter.Visible());
    EXPECT_TRUE(wnd->bRefresh.Visible());
    EXPECT_EQ(wnd->FListBehaviours.ActiveList(), &page.List);

    // The filter box's text after its pause, trimmed; F5's Refresh hands the same text again.
    wnd->eFilter.SetText(L"  winlogon ");
    ASSERT_TRUE(test::PumpUntil([&] { return !page.Refreshes.empty(); }, 3000));
    EXPECT_EQ(page.Refreshes.back(), L"winlogon");
    EXPECT_TRUE(page.FilterChanged());
    page.FilterUsed();
    wnd->acRefresh->Execute();
    EXPECT_EQ(page.Refreshes.size(), 2u);
    EXPECT_FALSE(page.FilterChanged()); // the same text again is no change

    // Another page: hidden, and the box shows that page's own (empty) text.
    wnd->FTabs[mpProc]->Click();
    EXPECT_EQ(page.Events, (std::vector<std::wstring>{L"shown", L"hidden"}));
    EXPECT_EQ(wnd->eFilter.Text(), L"");
    wnd->FTabs[kFakePage]->Click();
    EXPECT_EQ(wnd->eFilter.Text(), L"winlogon");

    // Ctrl+Tab and Ctrl+Shift+Tab: the neighbours with a visible tab, round the ends; the hidden journal
    // tab is passed over.
    for (const auto& [from, forward, to] :
         {std::tuple{mpSes, true, int(mpStartup)}, std::tuple{mpStartup, false, int(mpSes)},
          std::tuple{mpProc, false, int(mpSys)}, std::tuple{mpSys, true, int(mpProc)}}) {
        wnd->SelectPage(from);
        PressCtrlTab(wnd->Handle(), !forward);
        EXPECT_EQ(wnd->pc.ActiveCard(), to) << from << (forward ? " forward" : " back");
    }

    // The service and connection monitors keep their pace only while something shows their rows.
    // An idle monitor is auto-suspended (the main window's clock releases its passes); a paced one is not.
    const auto paces = [&] {
        const auto pace = [](auto& AMonitor) {
            return AMonitor.GetAutoSuspend() == (AMonitor.GetInterval() == Twnd_kq_Main::kIdleMonitorInterval)
                       ? AMonitor.GetInterval()
                       : 0u;
        };
        return std::pair{pace(*wnd->ServiceMonitor()), pace(*wnd->ConnectionMonitor())};
    };
    constexpr auto idle = Twnd_kq_Main::kIdleMonitorInterval;
    // Each keeps its pace until its first pass reached the pages, shown or not (a pass that ended before
    // the events were connected would otherwise leave the next one an idle interval away).
    ASSERT_TRUE(
        test::PumpUntil([&] { return wnd->MonitorsDelivered() == (ptServices | ptConnections); }, 15000));
    wnd->SelectPage(mpProc);
    EXPECT_EQ(paces(), std::pair(idle, idle));
    wnd->SelectPage(kFakePage);
    EXPECT_EQ(paces(), std::pair(1000u, idle));
    {
        auto held = wnd->DemandMonitors(ptServices | ptConnections);
        wnd->SelectPage(mpProc);
        EXPECT_EQ(paces(), std::pair(1000u, 1000u));
    }
    EXPECT_EQ(paces(), std::pair(idle, idle));
    wnd->ExitProgram();
    test::DrainQuit();
}
