// The process monitor window on a child of the test, with a process monitor of its own: what it shows, its
// actions on the child, its end with the child, and one window per process.
#include <gtest/gtest.h>
#include <memory>
#include "app/processes/KillDialog.h"
#include "app/procmon/PMPerformancePage.h"
#include "app/procmon/PMThreadsPage.h"
#include "app/procmon/PMWindow.h"
#include "core/text/CaseFold.h"
#include "engine/SysProcMon.h"
#include "tests/app/DialogDriver.h"
#include "tests/platform/ProcChild.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/Theme.h"

using namespace vantora;
using namespace vantora::test;

namespace {

const wchar_t kPMClass[] = L"Qalix.QRN.UI.ProcMonWindow";

// A child, a process monitor that knows it, and the window opened on it the way the opener does.
class PMWindowTest : public ::testing::Test {
protected:
    explicit PMWindowTest(const std::wstring& AChildArgs = L"") : Child(AChildArgs) {}

    void SetUp() override {
        ASSERT_NE(Child.Pid(), 0u);
        Monitor.SetInterval(250);
        Monitor.SetEnumerateThreads(true);
        Monitor.Resume();
        ASSERT_TRUE(PumpUntil([&] {
            const TProcessRecord r = Monitor.GetRecordByPID(Child.Pid());
            return r.PID == Child.Pid() && !r.CommandLine.empty() && r.CreationTime != 0;
        }));
    }
    void TearDown() override {
        if (Twnd_kq_PM* w = FindProcessMonitor(Child.Pid())) delete w;
        PumpUntilIdle();
    }

    Twnd_kq_PM* Open() {
        TPMWindowContext context;
        context.ProcMon = &Monitor;
        context.MonitorDemand = Demand.Hold(6);
        return OpenProcessMonitor(context, Monitor.GetRecordByPID(Child.Pid()));
    }
    double CpuTime() const {
        const TProcessRecord r = Monitor.GetRecordByPID(Child.Pid());
        return static_cast<double>(r.KernelTime + r.UserTime);
    }
    bool WindowGone() const { return FindProcessMonitor(Child.Pid()) == nullptr; }

    TProcChild Child;
    TSysProcMonThread Monitor{nullptr};
    int DemandChanges = 0;
    TDemandCounter Demand{[this] { ++DemandChanges; }};
};

class PMWindowBusyTest : public PMWindowTest {
protected:
    PMWindowBusyTest() : PMWindowTest(L"--busy") {}
};

int CountPMWindows(const std::wstring& ATitlePrefix) {
    int count = 0;
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, kPMClass, nullptr));)
        if (TextOf(w).starts_with(ATitlePrefix)) ++count;
    return count;
}

} // namespace

TEST_F(PMWindowTest, ShowsTheImageCommandLineAndThreadsOfTheProcess) {
    Twnd_kq_PM* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(IsWindowVisible(w->Handle()));
    const std::wstring title = L"[" + std::to_wstring(Child.Pid()) + L"] vantora_procchild.exe (64-bit)";
    EXPECT_EQ(w->Title(), title);
    EXPECT_TRUE(TextOf(w->Handle()).starts_with(title));
    EXPECT_EQ(TextOf(w->eCmd.Handle()), Child.CommandLine());
    EXPECT_TRUE(SameTextNoCase(w->Tree.ValueOf(TPMProperties::piFilename), ProcChildPath()) ||
                w->Tree.ValueOf(TPMProperties::piFilename).ends_with(L"\\vantora_procchild.exe"));
    EXPECT_EQ(w->Tree.ValueOf(TPMProperties::piPID), std::to_wstring(Child.Pid()));
    EXPECT_EQ(w->Tree.ValueOf(TPMProperties::piPlatform), L"64-bit");
    EXPECT_EQ(w->Tree.ValueOf(TPMProperties::piParent).find(std::to_wstring(GetCurrentProcessId())) !=
                  std::wstring::npos,
              true);
    EXPECT_NE(w->Tree.ValueOf(TPMProperties::piSize), L""); // the image file was read
    // Watched from the start; the demand for the other monitors is held while the window is open.
    EXPECT_TRUE(Monitor.IsProcessWatched(Child.Pid()));
    EXPECT_EQ(Demand.Held(), 6u);

    // The engine fills the thread list of a watched process; the Threads page shows it within a refresh.
    auto& threads = dynamic_cast<TPMThreadsPage&>(w->Page(0));
    ASSERT_TRUE(PumpUntil([&] { return threads.ThreadList->Nodes().Count() > 0; }));
    const TProcessRecord r = w->Record();
    EXPECT_EQ(threads.ThreadList->Nodes().Count(), static_cast<int>(threads.Threads().size()));
    EXPECT_EQ(TextOf(w->Tab(0).Handle()), L"Threads (" + std::to_wstring(r.ThreadCount) + L")");
    EXPECT_EQ(w->Tree.ValueOf(TPMProperties::piThreads), std::to_wstring(r.ThreadCount));
    // A focused thread enables its actions.
    EXPECT_FALSE(IsWindowEnabled(threads.bTerminate->Handle()));
    threads.ThreadList->SetFocusedNode(0);
    EXPECT_TRUE(IsWindowEnabled(threads.bTerminate->Handle()));
    EXPECT_TRUE(IsWindowEnabled(threads.bSuspend->Handle()));

    w->Tree.SetExpanded(w->Tree.NodeById(TPMProperties::piImage), true);
    PumpUntilIdle();
    SaveScreenshot(w->Handle(), L"procmon_threads");
    w->SelectPage(1);
    for (int i = 0; i < 3; ++i)
        w->RefreshTick();
    // Four minutes of history; the child does no I/O that Wine counts, so the I/O charts keep 0 to 100.
    auto& perf = dynamic_cast<TPMPerformancePage&>(w->Page(1));
    EXPECT_EQ(perf.Chart(TPMPerformancePage::pcCPU).BottomAxisTitle(), L"4 min");
    EXPECT_TRUE(perf.Chart(TPMPerformancePage::pcPrivate).LeftAxisTitle().starts_with(L"Private bytes: "));
    EXPECT_TRUE(perf.IOAxisFixed(TPMPerformancePage::pcIOWrite));
    EXPECT_EQ(perf.Chart(TPMPerformancePage::pcIOWrite).AxisMax(), 100);
    PumpUntilIdle();
    SaveScreenshot(w->Handle(), L"procmon_performance");
    {
        TLightThemeAfter restore;
        TTheme::Instance().SetDark(true);
        PumpUntilIdle();
        SaveScreenshot(w->Handle(), L"procmon_performance_dark");
        w->SelectPage(0);
        PumpUntilIdle();
        SaveScreenshot(w->Handle(), L"procmon_threads_dark");
    }

    // Closing unwatches the process and lets go of the demand.
    w->Close();
    EXPECT_TRUE(PumpUntil([&] { return WindowGone(); }));
    EXPECT_FALSE(Monitor.IsProcessWatched(Child.Pid()));
    EXPECT_EQ(Demand.Held(), 0u);
}

TEST_F(PMWindowTest, SecondOpenForTheSamePidBringsTheOpenWindowForward) {
    Twnd_kq_PM* first = Open();
    Twnd_kq_PM* second = Open();
    EXPECT_EQ(first, second);
    const std::wstring prefix = L"[" + std::to_wstring(Child.Pid()) + L"] ";
    EXPECT_EQ(CountPMWindows(prefix), 1);
    // The second open took no demand of its own.
    EXPECT_EQ(Demand.Held(), 6u);
}

TEST_F(PMWindowTest, ClosesWithinASecondOnceTheProcessEnds) {
    Open();
    PumpFor(100);
    ASSERT_TRUE(TerminateProcess(Child.Handle(), 3));
    ASSERT_TRUE(Child.Ended());
    const DWORD ended = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return WindowGone(); }));
    // Told by the system at once, not at the next refresh.
    EXPECT_LT(GetTickCount() - ended, Twnd_kq_PM::kRefreshMs);
    EXPECT_FALSE(Monitor.IsProcessWatched(Child.Pid()));
}

TEST_F(PMWindowBusyTest, SuspendsResumesAndEndsTheProcess) {
    Twnd_kq_PM* w = Open();
    ASSERT_TRUE(PumpUntil([&] { return CpuTime() > 0; }));

    w->SetSuspended(true);
    PumpFor(600);
    const double suspended = CpuTime();
    PumpFor(800);
    EXPECT_EQ(CpuTime(), suspended);

    w->SetSuspended(false);
    EXPECT_TRUE(PumpUntil([&] { return CpuTime() > suspended; }));

    // Terminate: the kill dialog asks, the child ends and the window closes.
    TWhenShown driver(L"Qalix.QRN.UI.KillDialog", [](HWND wnd) {
        auto* dlg = TWhenShown::Dialog<Tdlg_kq_Kill>(wnd);
        ASSERT_NE(dlg, nullptr);
        Click(dlg->cbxKill.Handle()); // aggressive: no wait for windows
        Click(dlg->bYes.Handle());
    });
    w->TerminateClick();
    EXPECT_TRUE(driver.Ran());
    EXPECT_TRUE(Child.Ended());
    EXPECT_TRUE(PumpUntil([&] { return WindowGone(); }));
}
