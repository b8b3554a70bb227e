// The Processes page of a running main window acting on a child of the test process: where the child shows
// in tree and list view, and the page's commands suspending, resuming, re-prioritising and ending it.
#include <gtest/gtest.h>
#include <windows.h>
#include "app/processes/KillDialog.h"
#include "app/performance/PerformancePage.h"
#include "app/processes/ProcessesPage.h"
#include "core/process/PriorityClass.h"
#include "core/processlist/ProcessColumns.h"
#include "tests/app/DialogDriver.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/platform/ProcChild.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// The process id of the parent row of APID's row: 0 at the top level, -1 without a row.
long long ParentRowPID(const TProcessesPage& APage, DWORD APID) {
    const int node = APage.NodeOfPID(APID);
    if (node == kNoNode) return -1;
    const int parent = APage.ProcTree.Nodes().Parent(node);
    const TProcessRecord* r = APage.RecordOf(parent);
    return parent == kNoNode ? 0 : (r ? static_cast<long long>(r->PID) : -1);
}

double CpuTime(const TProcessesPage& APage, DWORD APID) {
    const TProcessRecord* r = APage.FindProcess(APID);
    return r ? static_cast<double>(r->KernelTime + r->UserTime) : -1;
}

// Pumps until the window has handled ATicks more ticks of the process monitor: each writes the time, to the
// second, into the title, so every change of the title is at least one tick.
bool PumpTicks(Twnd_kq_Main& AWnd, int ATicks) {
    std::wstring last = AWnd.Caption();
    int seen = 0;
    return PumpUntil([&] {
        std::wstring now = AWnd.Caption();
        if (now != last) {
            last = std::move(now);
            ++seen;
        }
        return seen >= ATicks;
    });
}

} // namespace

TEST(ProcessesPage, ChildInBothViewsAndTheCommandsActOnIt) {
    TMainWindowFixture fx({}, L"vantora_procpage_test");
    TProcChild child(L"--busy");
    ASSERT_NE(child.Pid(), 0u);
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TProcessesPage& page = *wnd->FindPage<TProcessesPage>();
    EXPECT_EQ(page.ProcTree.ColumnCount(), 32);
    wnd->Start();
    const DWORD self = GetCurrentProcessId();

    // Tree view (the default): under the test process. The page is rebuilt on every tick.
    ASSERT_TRUE(PumpUntil([&] { return ParentRowPID(page, child.Pid()) == self; }));
    EXPECT_EQ(wnd->FTabs[mpProc]->Caption(),
              L"Processes (" + std::to_wstring(page.ProcTree.Nodes().Count()) + L")");
    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"processes_tree");

    // List view: at the top level.
    page.acTreeView->Execute();
    EXPECT_FALSE(page.acTreeView->Checked());
    wnd->SysProcMonInterval(*wnd->ProcessMonitor());
    EXPECT_EQ(ParentRowPID(page, child.Pid()), 0);
    EXPECT_FALSE(page.ProcTree.ShowButtons);

    // A cached report of the child's image: its cell is drawn and the list sorts by the report's result.
    ASSERT_TRUE(PumpUntil([&] {
        const TProcessRecord* r = page.FindProcess(child.Pid());
        return r && !r->SHA1.empty();
    }));
    TvtFileReport report;
    report.sha1 = page.FindProcess(child.Pid())->SHA1;
    report.response_code = vtrcFound;
    report.positives = 3;
    report.total = 70;
    wnd->Reputation().Cache().SetReports({report});
    page.ProcTree.SetColumnVisible(pcVirusTotal, true);
    page.ProcTree.SetColumnVisible(pcDescription, false);
    page.ProcTree.SetSort(pcVirusTotal, 1);
    wnd->SysProcMonInterval(*wnd->ProcessMonitor());
    // Every process of the child's image shares the report (tests running beside this one may have started
    // more of them): the first row without it comes after the child's.
    const TTreeNodes& rows = page.ProcTree.Nodes();
    int unreported = 0;
    while (unreported < rows.Count() && page.RecordOf(rows.NodeAt(unreported))->SHA1 == report.sha1)
        ++unreported;
    EXPECT_LT(rows.RowOf(page.NodeOfPID(child.Pid())), unreported);
    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"processes_list");
    page.ProcTree.SetColumnVisible(pcVirusTotal, false);
    page.ProcTree.SetColumnVisible(pcDescription, true);
    page.ProcTree.SetSort(-1, 0);

    // The busiest processes and the CPU chart on the Performance page.
    wnd->FTabs[mpPerf]->Click();
    TPerformancePage& perf = *wnd->FindPage<TPerformancePage>();
    perf.SelectCPUCard(ccUsage);
    EXPECT_TRUE(PumpUntil([&] { return perf.PCList.Nodes().Count() > 0; }));
    PumpUntilIdle();
    EXPECT_LE(perf.PCList.Nodes().Count(), 10);
    EXPECT_TRUE(perf.bPMCPerf.Visible());
    EXPECT_FALSE(page.cbProcFilter.Visible());
    SaveScreenshot(wnd->Handle(), L"processes_max_cpu");
    wnd->FTabs[mpProc]->Click();

    // The commands act on the focused row.
    page.ProcTree.SetFocusedNode(page.NodeOfPID(child.Pid()));
    ASSERT_EQ(page.FocusedRecord()->PID, child.Pid());
    EXPECT_TRUE(page.acSuspend->Enabled());
    page.acSuspend->Execute();
    // Its CPU time stops in the monitor's records within two ticks, and stays (the thread state that says
    // "suspended" is missing here).
    ASSERT_TRUE(PumpTicks(*wnd, 2));
    const double stopped = CpuTime(page, child.Pid());
    ASSERT_TRUE(PumpTicks(*wnd, 2));
    EXPECT_EQ(CpuTime(page, child.Pid()), stopped);
    // A record that reads suspended offers "Resume", which lets the child run again.
    page.ProcTree.SetFocusedNode(page.NodeOfPID(child.Pid()));
    const_cast<TProcessRecord*>(page.FocusedRecord())->IsSuspended = true;
    page.ProcTree.OnFocusChanged(page.ProcTree.FocusedNode());
    EXPECT_EQ(page.acSuspend->Caption(), L"Resume");
    page.acSuspend->Execute();
    EXPECT_TRUE(PumpUntil([&] { return CpuTime(page, child.Pid()) > stopped; }));

    page.ProcTree.SetFocusedNode(page.NodeOfPID(child.Pid()));
    page.SetPriority(kPriorityBelowNormal);
    EXPECT_EQ(GetPriorityClass(child.Handle()), static_cast<DWORD>(BELOW_NORMAL_PRIORITY_CLASS));

    // A process that cannot be ended (the program itself) is reported in the error box.
    page.ProcTree.SetFocusedNode(page.NodeOfPID(self));
    {
        TWhenShown yes(L"Qalix.QRN.UI.KillDialog",
                       [&](HWND AWnd) { Click(TWhenShown::Dialog<Tdlg_kq_Kill>(AWnd)->bYes.Handle()); });
        page.KillProc();
        EXPECT_TRUE(yes.Ran());
    }
    std::wstring error;
    {
        TWhenShown box(L"#32770", [&](HWND AWnd) {
            error = TextOf(GetDlgItem(AWnd, 0xFFFF));
            PostMessageW(AWnd, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(PumpUntil([&] { return box.Ran(); }));
    }
    EXPECT_TRUE(error.starts_with(L"Process [" + std::to_wstring(self) + L"]" + page.FindProcess(self)->Name +
                                  L" cannot be terminated.\r\n"))
        << std::string(error.begin(), error.end());

    // Terminate: the kill dialog, answered "Yes" with "Aggressive kill"; the row goes on the next tick.
    page.ProcTree.SetFocusedNode(page.NodeOfPID(child.Pid()));
    std::wstring asked;
    TWhenShown driver(L"Qalix.QRN.UI.KillDialog", [&](HWND AWnd) {
        auto* dlg = TWhenShown::Dialog<Tdlg_kq_Kill>(AWnd);
        asked = TextOf(dlg->lProcess.Handle());
        Click(dlg->cbxKill.Handle());
        Click(dlg->bYes.Handle());
    });
    page.ProcTree.OnDeleteKey();
    EXPECT_TRUE(driver.Ran());
    EXPECT_EQ(asked, page.FindProcess(child.Pid())->Name + L" (" + std::to_wstring(child.Pid()) + L")");
    EXPECT_TRUE(PumpUntil([&] { return child.Ended(0); }));
    EXPECT_TRUE(PumpUntil([&] { return page.NodeOfPID(child.Pid()) == kNoNode; }));
    EXPECT_EQ(page.FindProcess(child.Pid()), nullptr);

    wnd->ExitProgram();
    DrainQuit();
}
