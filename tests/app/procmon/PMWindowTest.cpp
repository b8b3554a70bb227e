// The process monitor window on a child of the test, with a process monitor of its own: what it shows, its
// actions on the child, its end with the child, and one window per process.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <atomic>
#include <memory>
#include "app/processes/KillDialog.h"
#include "app/procmon/PMPerformancePage.h"
#include "app/procmon/PMReads.h"
#include "app/procmon/PMThreadsPage.h"
#include "app/procmon/PMWindow.h"
#include "core/procmon/PMThreadColumns.h"
#include "core/text/CaseFold.h"
#include "engine/ProcessActions.h"
#include "engine/SysProcMon.h"
#include "tests/app/DialogDriver.h"
#include "platform/settings/SettingsStorage.h"
#include "tests/platform/ProcChild.h"
#include "tests/platform/SettingsTestFolder.h"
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
    ASSERT_TRUE(PumpUntil([&] { return w->OpeningRead(); }));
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

TEST_F(PMWindowTest, PaintsAtOnceWhileItsSlowReadsAreStillOut) {
    // The system's reads, each held until the test lets them go.
    auto gate = std::make_shared<TKernelHandle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    auto back = std::make_shared<std::atomic<int>>(0);
    auto reads = std::make_shared<TPMReads>(*SystemPMReads());
    auto held = [gate, back](auto ARead) {
        return [gate, back, ARead](const auto& AArgument) {
            WaitForSingleObject(gate->Get(), 20000);
            auto result = ARead(AArgument);
            ++*back;
            return result;
        };
    };
    reads->Environment = held(reads->Environment);
    // The child has no version resource of its own: the page shows one made up.
    reads->VersionResource = held([](const std::wstring&) {
        TVersionResource resource;
        resource.Fixed = TFixedFileVersion{};
        return std::optional<TVersionResource>(resource);
    });
    reads->ImageFile = held(reads->ImageFile);
    reads->Mitigations = held(reads->Mitigations);

    TProcessRecord record = Monitor.GetRecordByPID(Child.Pid());
    record.Environment.clear(); // read from the process then
    TPMWindowContext context;
    context.ProcMon = &Monitor;
    context.Reads = reads;
    Twnd_kq_PM* w = OpenProcessMonitor(context, record);
    RedrawWindow(w->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT dirty{};
    EXPECT_FALSE(GetUpdateRect(w->Handle(), &dirty, FALSE)) << "the whole window painted";
    EXPECT_EQ(*back, 0) << "painted before any read came back";
    EXPECT_EQ(TextOf(w->eCmd.Handle()), Child.CommandLine());
    EXPECT_EQ(w->Tree.ValueOf(TPMProperties::piSize), L"");
    EXPECT_FALSE(w->Tab(4).Visible()); // Environment
    EXPECT_FALSE(w->Tab(8).Visible()); // Version Info
    EXPECT_FALSE(IsWindowEnabled(w->bProperties.Handle()));

    SetEvent(gate->Get());
    ASSERT_TRUE(PumpUntil([&] { return w->OpeningRead() && w->Tab(4).Visible() && w->Tab(8).Visible(); }));
    EXPECT_NE(w->Tree.ValueOf(TPMProperties::piSize), L"");
    EXPECT_TRUE(IsWindowEnabled(w->bProperties.Handle()));
    EXPECT_TRUE(TextOf(w->Tab(4).Handle()).starts_with(L"Environment ("));
}

// The one rule every action and page read of the window opens its process by: the id only while the
// process under it is the one the record describes, never for a record without a creation time.
TEST_F(PMWindowTest, ActionsOpenOnlyTheProcessTheRecordDescribes) {
    const TProcessRecord same = Monitor.GetRecordByPID(Child.Pid());
    TProcessRecord unknown = same, later = same;
    unknown.CreationTime = 0;
    later.CreationTime += 1.0 / 86400; // a second later: another process that got the id
    const std::pair<const TProcessRecord*, bool> cases[] = {
        {&same, true}, {&unknown, false}, {&later, false}};
    for (const auto& [record, opens] : cases) {
        const TKernelHandle process = OpenRecordedProcess(*record, PROCESS_VM_READ);
        EXPECT_EQ(static_cast<bool>(process), opens) << record->CreationTime;
    }
    ASSERT_TRUE(TerminateProcess(Child.Handle(), 3));
    ASSERT_TRUE(Child.Ended());
    EXPECT_FALSE(OpenRecordedProcess(same, PROCESS_VM_READ)) << "an ended process is not running";
}

TEST_F(PMWindowTest, CommandLineBoxGrowsWhileFocusedWhenItHoldsMoreThanOneLine) {
    Twnd_kq_PM* w = Open();
    PumpUntilIdle();
    const int height = w->eCmd.Height();
    const struct {
        std::wstring Text;
        bool Grows;
    } cases[] = {{L"child.exe --short", false},
                 {L"child.exe" + std::wstring(60, L' ') + std::wstring(300, L'x'), true}};
    for (const auto& c : cases) {
        w->eCmd.SetText(c.Text);
        w->eCmd.SetFocus();
        PumpUntilIdle();
        EXPECT_EQ(w->eCmd.Height(), c.Grows ? w->eCmd.Scale(TPMCommandLineEdit::kFocusedHeight) : height)
            << c.Grows;
        w->bOK.SetFocus();
        PumpUntilIdle();
        EXPECT_EQ(w->eCmd.Height(), height) << "back when the focus leaves";
    }
}

TEST_F(PMWindowTest, RestoresItsPlacementPropertyWidthAndTheListLayoutsOfItsPages) {
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    auto open = [&] {
        TPMWindowContext context;
        context.ProcMon = &Monitor;
        auto* w = new Twnd_kq_PM(std::move(context), Monitor.GetRecordByPID(Child.Pid()));
        w->LayoutManager().SetStorage(CreateSettingsStorage(file));
        w->Show();
        PumpUntilIdle();
        return w;
    };
    {
        Twnd_kq_PM* w = open();
        TTreeList& threads = *w->Page(0).LayoutList();
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = 133;
        Header_SetItem(HeaderOf(threads), tcState, &item);
        EXPECT_FALSE(threads.HorzGridLines());
        w->ListBehaviours.ToggleGrid(); // on the list of the page shown
        EXPECT_TRUE(threads.HorzGridLines());
        w->pLeft.SetWidth(290);
        w->SetBounds(40, 30, 900, 640);
        PumpUntilIdle();
        delete w; // saves its layout
        PumpUntilIdle();
    }
    Twnd_kq_PM* w = open();
    TTreeList& threads = *w->Page(0).LayoutList();
    EXPECT_EQ(threads.Column(tcState).Width, 133);
    EXPECT_TRUE(threads.HorzGridLines());
    EXPECT_TRUE(threads.VertGridLines());
    EXPECT_EQ(w->pLeft.Width(), 290);
    EXPECT_EQ(w->Width(), 900);
    EXPECT_EQ(w->Height(), 640);
    // Token and Version Info keep no list layout; the other pages' lists are in the header menu's reach.
    EXPECT_EQ(w->Page(2).LayoutList(), nullptr);
    EXPECT_EQ(w->Page(8).LayoutList(), nullptr);
    for (std::size_t i : {0u, 3u, 4u, 5u, 6u, 7u})
        EXPECT_TRUE(w->ListBehaviours.Attached(*w->Page(i).LayoutList())) << i;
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
