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
    ASSERT_TRUE(PumpUntil([&] { return ParentRowPID(page, child.Pid()) == self; }, 15000));
    EXPECT_EQ(wnd->FTabs[mpProc]->Caption(),
              L"Processes (" + std::to_wstring(page.ProcTree.Nodes().Count()) + L")");
    PumpUntil([] { return false; }, 200);
    SaveScreenshot(wnd->Handle(), L"processes_tree");

    // List view: at the top level.
    page.acTreeView->Execute();
    EXPECT_FALSE(page.acTreeView->Checked());
    wnd->SysProcMonInterval(*wnd->ProcessMonitor());
    EXPECT_EQ(ParentRowPID(page, child.Pid()), 0);
    EXPECT_FALSE(page.ProcTree.ShowButtons);

    // A cached report of the child's image: its cell is drawn and the list sorts by the report's result.
    ASSERT_TRUE(PumpUntil(
        [&] {
            const TProcessRecord* r = page.FindProcess(child.Pid());
            return r && !r->SHA1.empty();
        },
        10000));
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
    EXPECT_EQ(page.RecordOf(page.ProcTree.Nodes().NodeAt(0))->PID, child.Pid());
    PumpUntil([] { return false; }, 200);
    SaveScreenshot(wnd->Handle(), L"processes_list");
    page.ProcTree.SetColumnVisible(pcVirusTotal, false);
    page.ProcTree.SetColumnVisible(pcDescription, true);
    page.ProcTree.SetSort(-1, 0);

    // The busiest processes and the CPU chart on the Performance page.
    wnd->FTabs[mpPerf]->Click();
    PumpUntil([] { return false; }, 2500);
    const TPerformancePage& perf = *wnd->FindPage<TPerformancePage>();
    EXPECT_GT(perf.PCList.Nodes().Count(), 0);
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
    // Its CPU time stops in the monitor's records (the thread state that says "suspended" is missing here).
    PumpUntil([] { return false; }, 2500);
    const double stopped = CpuTime(page, child.Pid());
    PumpUntil([] { return false; }, 2000);
    EXPECT_EQ(CpuTime(page, child.Pid()), stopped);
    // A record that reads suspended offers "Resume", which lets the child run again.
    page.ProcTree.SetFocusedNode(page.NodeOfPID(child.Pid()));
    const_cast<TProcessRecord*>(page.FocusedRecord())->IsSuspended = true;
    page.ProcTree.OnFocusChanged(page.ProcTree.FocusedNode());
    EXPECT_EQ(page.acSuspend->Caption(), L"Resume");
    page.acSuspend->Execute();
    EXPECT_TRUE(PumpUntil([&] { return CpuTime(page, child.Pid()) > stopped; }, 8000));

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
        EXPECT_TRUE(PumpUntil([&] { return box.Ran(); }, 10000));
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
    EXPECT_TRUE(PumpUntil([&] { return child.Ended(0); }, 10000));
    EXPECT_TRUE(PumpUntil([&] { return page.NodeOfPID(child.Pid()) == kNoNode; }, 5000));
    EXPECT_EQ(page.FindProcess(child.Pid()), nullptr);

    wnd->ExitProgram();
    DrainQuit();
}
