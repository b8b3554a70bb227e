// The process monitor on the real system, watching and acting on children of our own: CPU figures of a busy
// child, suspension, tree termination, ended and started processes, restart, priority and affinity.
#include "engine/ProcessActions.h"
#include "engine/SysProcMon.h"
#include "platform/base/Elevation.h"
#include "platform/files/TextFileIO.h"
#include "tests/platform/ProcChild.h"
#include "tests/support/TestSynchronizer.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <thread>

using namespace vantora;
using namespace vantora::test;

namespace {

// A monitor of the machine that counts its passes.
struct TMonitor {
    std::atomic<int> Passes{0};
    TSysProcMonThread Thread{nullptr};

    explicit TMonitor(std::uint32_t AInterval, bool AAutoSuspend = false) {
        Thread.SetOnInterval([this](TSysProcMonThread&) { ++Passes; });
        Thread.SetInterval(AInterval);
        Thread.SetAutoSuspend(AAutoSuspend);
        Thread.Resume();
    }
    TProcessRecord Record(DWORD APid) { return Thread.GetRecordByPID(APid); }
    double CpuTime(DWORD APid) {
        const TProcessRecord r = Record(APid);
        return static_cast<double>(r.KernelTime + r.UserTime);
    }
    // Waits until AN more passes have been raised.
    bool WaitPasses(int AN) {
        const int target = Passes + AN;
        return Eventually([&] { return Passes >= target; });
    }
    // One pass of an auto-suspended monitor.
    bool Step() {
        const int target = Passes + 1;
        Thread.Resume();
        return Eventually([&] { return Passes == target && Thread.Suspended(); });
    }
};

bool Contains(const std::vector<std::string>& ALines, const std::string& ALine) {
    return std::find(ALines.begin(), ALines.end(), ALine) != ALines.end();
}

} // namespace

TEST(SysProcMonSystem, BusyChildRisesToTheTopAndStopsWhileSuspended) {
    TProcChild busy(L"--busy"), idle(L"");
    TMonitor m(200);
    // Spinning, it takes a share of the processors that a loaded machine still gives it. A busy process of a
    // test running beside this one may lead the list: the process named busiest is at least as busy.
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(m.Thread.InternalLock()); // the figures of one pass
        const double usage = m.Record(busy.Pid()).Performance.CPUUsage.Value;
        return usage > 10 && m.Record(m.Thread.GetMaxCPUUsageProcessID()).Performance.CPUUsage.Value >= usage;
    }));
    EXPECT_LT(m.Record(idle.Pid()).Performance.CPUUsage.Value, 5);
    const double before = m.CpuTime(busy.Pid());
    ASSERT_TRUE(m.WaitPasses(2));
    EXPECT_GT(m.CpuTime(busy.Pid()), before);

    ASSERT_TRUE(SetProcessSuspended(busy.Pid(), true));
    ASSERT_TRUE(m.WaitPasses(2));
    const double suspended = m.CpuTime(busy.Pid());
    ASSERT_TRUE(m.WaitPasses(3));
    EXPECT_EQ(m.CpuTime(busy.Pid()), suspended);
    EXPECT_EQ(m.Record(busy.Pid()).Performance.CPUUsage.Value, 0);

    ASSERT_TRUE(SetProcessSuspended(busy.Pid(), false));
    EXPECT_TRUE(Eventually([&] { return m.CpuTime(busy.Pid()) > suspended; }));
}

// Without the aggressive option every process gets WM_CLOSE and its time to end: the log of closes shows the
// order, grandchild first.
TEST(SysProcMonSystem, TreeTerminationEndsDescendantsFirst) {
    TTempFolder temp;
    const std::wstring log = temp.Path() + L"\\tree.log";
    TProcChild root(L"--tree 2 --window close --log \"" + log + L"\" --tag p");
    ASSERT_TRUE(Eventually([&] {
        const auto lines = ReadLogLines(log);
        return Contains(lines, "p ready") && Contains(lines, "p.1 ready") && Contains(lines, "p.1.0 ready");
    }));
    TMonitor m(100);
    ASSERT_TRUE(Eventually([&] { return m.Thread.GetChildProcessIds(root.Pid()).size() == 2; }));
    const std::vector<std::wstring> lines = m.Thread.GetChildProcesses(root.Pid());
    for (const std::wstring& line : lines)
        EXPECT_TRUE(line.ends_with(L"=" + ProcChildPath()) || line.ends_with(L"\\vantora_procchild.exe"))
            << line.c_str();

    EXPECT_EQ(TerminateProcessTree(m.Thread, root.Pid(), true, false), tsClose);
    EXPECT_TRUE(root.Ended(0));
    std::vector<std::string> closes;
    for (const std::string& l : ReadLogLines(log))
        if (l.ends_with(" close")) closes.push_back(l);
    EXPECT_EQ(closes, (std::vector<std::string>{"p.1.0 close", "p.1 close", "p close"}));
}

TEST(SysProcMonSystem, EndedAndStartedProcessesChangeTheListInOnePass) {
    TProcChild first(L"");
    TMonitor m(1, true);
    ASSERT_TRUE(Eventually([&] { return m.Passes == 1 && m.Thread.Suspended(); }));
    EXPECT_EQ(m.Record(first.Pid()).PID, first.Pid());
    EXPECT_FALSE(m.Record(first.Pid()).IsNew);

    TProcChild second(L"");
    ASSERT_EQ(TerminateProcessByPID(first.Pid(), -1), tsTerminate);
    ASSERT_TRUE(m.Step());
    EXPECT_EQ(m.Record(first.Pid()).PID, 0u);
    EXPECT_TRUE(m.Record(second.Pid()).IsNew);
    ASSERT_TRUE(m.Step());
    EXPECT_FALSE(m.Record(second.Pid()).IsNew);
}

TEST(SysProcMonSystem, RestartKeepsTheCommandLineAndNeverRaisesRights) {
    TTempFolder temp;
    const std::wstring log = temp.Path() + L"\\restart.log";
    TProcChild shell(L""); // stands in for the desktop shell
    TMonitor m(100);
    struct TCase {
        const char* Name;
        TRestartEnvironment Environment;
        bool Started;
        DWORD Parent; // of the new process
    };
    const TCase cases[] = {
        {"own rights",
         {[] { return true; }, [](HANDLE) { return std::optional(true); }, [] { return DWORD(0); }},
         true,
         ::GetCurrentProcessId()},
        {"shell rights",
         {[] { return true; }, [](HANDLE) { return std::optional(false); }, [&] { return shell.Pid(); }},
         true,
         shell.Pid()},
        {"refused",
         {[] { return true; }, [](HANDLE) { return std::optional<bool>(); }, [] { return DWORD(0); }},
         false,
         0},
    };
    // Every start ran in the folder of the image.
    const std::wstring folder = ProcChildPath().substr(0, ProcChildPath().find_last_of(L'\\'));
    wchar_t full[MAX_PATH];
    ::GetFullPathNameW(folder.c_str(), MAX_PATH, full, nullptr);
    const std::string expected =
        "restarted start vantora_procchild.exe " + std::string(full, full + wcslen(full));
    auto started = [&] {
        const auto lines = ReadLogLines(log);
        return std::count(lines.begin(), lines.end(), expected);
    };
    TProcChild target(L"--log \"" + log + L"\" --tag restarted");
    DWORD pid = target.Pid();
    long restarts = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every copy runs the command line of the first. Under Wine the first snapshots of a starting
        // process lack its creation time, which a restart checks.
        ASSERT_TRUE(Eventually([&] {
            const TProcessRecord r = m.Record(pid);
            return r.CommandLine == target.CommandLine() && r.CreationTime != 0;
        }));
        // A copy is ended only once it wrote its start line (a loaded machine may list it before that).
        EXPECT_TRUE(Eventually([&] { return started() >= restarts; }));
        const TProcessRecord old = m.Record(pid);
        const TRestartResult r = RestartProcess(old, c.Environment);
        EXPECT_EQ(r.Started, c.Started);
        if (!c.Started) {
            EXPECT_TRUE(r.Error.starts_with(L"Process [" + std::to_wstring(pid) +
                                            L"]vantora_procchild.exe cannot be restarted.\r\n"));
            EXPECT_EQ(m.Record(pid).PID, pid) << "a refused restart leaves the process running";
            continue;
        }
        EXPECT_TRUE(r.Error.empty()) << std::string(r.Error.begin(), r.Error.end());
        TProcessRecord fresh;
        ASSERT_TRUE(Eventually([&] {
            for (const TProcessRecord& p : m.Thread.GetProcessList())
                if (p.PID != pid && p.CommandLine == old.CommandLine && p.ParentPID == c.Parent) fresh = p;
            return fresh.PID != 0 && m.Record(pid).PID == 0;
        }));
        pid = fresh.PID;
        ++restarts;
    }
    EXPECT_TRUE(Eventually([&] { return started() >= restarts; }));
    TerminateProcessByPID(pid, -1);
    EXPECT_EQ(started(), 2);
}

TEST(SysProcMonSystem, RestartReadsTheRightsOfTheRecordedProcessThroughAFreshHandle) {
    TProcChild target(L"");
    TMonitor m(100);
    ASSERT_TRUE(Eventually([&] {
        const TProcessRecord r = m.Record(target.Pid());
        return !r.CommandLine.empty() && r.CreationTime != 0;
    }));
    TProcessRecord copy = m.Record(target.Pid());
    // The copy's handle number is the engine's, closed once the process leaves the list: never used.
    copy.Handle = 0;
    std::vector<DWORD> asked; // the process behind each handle the rights were read through
    bool tokenRead = false;
    // Refused (elevated program, process not, no shell), so the target keeps running for the next case.
    const TRestartEnvironment environment{[] { return true; },
                                          [&](HANDLE AProcess) {
                                              asked.push_back(::GetProcessId(AProcess));
                                              tokenRead = IsProcessElevated(AProcess).has_value();
                                              return std::optional(false);
                                          },
                                          [] { return DWORD(0); }};
    const std::wstring cannot =
        L"Process [" + std::to_wstring(target.Pid()) + L"]vantora_procchild.exe cannot be restarted.\r\n";
    struct TCase {
        const char* Name;
        double Shift; // days added to the record's creation time
        std::wstring Reason;
        std::size_t Asked;
    };
    const TCase cases[] = {
        {"the recorded process", 0, L"The program runs with administrator rights", 1},
        {"a reused id: the process was created another time", -1.0 / 24, L"It is no longer running.", 0},
        {"a reused id, created a second later", 1.0 / 86400, L"It is no longer running.", 0},
        {"a copy taken while the process was starting", -copy.CreationTime,
         L"Its start time is not known yet.", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        asked.clear();
        TProcessRecord record = copy;
        record.CreationTime += c.Shift;
        const TRestartResult r = RestartProcess(record, environment);
        EXPECT_FALSE(r.Started);
        EXPECT_TRUE(r.Error.starts_with(cannot + c.Reason)) << std::string(r.Error.begin(), r.Error.end());
        ASSERT_EQ(asked.size(), c.Asked);
        if (c.Asked) {
            EXPECT_EQ(asked[0], target.Pid());
            EXPECT_TRUE(tokenRead) << "the handle has the rights to read the process's token";
        }
        EXPECT_EQ(m.Record(target.Pid()).PID, target.Pid()) << "the process keeps running";
    }
    ASSERT_EQ(TerminateProcessByPID(target.Pid(), -1), tsTerminate);
    ASSERT_TRUE(Eventually([&] { return m.Record(target.Pid()).PID == 0; }));
    const TRestartResult ended = RestartProcess(copy, environment);
    EXPECT_EQ(ended.Error, cannot + L"It is no longer running.");
}

TEST(SysProcMonSystem, PriorityAndAffinityShowInTheRecord) {
    TProcChild child(L""), other(L"");
    TMonitor m(100);
    ASSERT_TRUE(Eventually([&] { return m.Record(other.Pid()).Affinity != 0; }));
    EXPECT_TRUE(m.Thread.ChangeAffinity(other.Pid(), 2));
    EXPECT_EQ(m.Record(other.Pid()).Affinity, 2u); // at once, without waiting for its turn
    EXPECT_FALSE(m.Thread.ChangeAffinity(other.Pid(), 0));
    m.Thread.SetWatchedProcess(child.Pid(), true); // a watched process has its affinity read on every pass
    ASSERT_TRUE(Eventually([&] { return m.Record(child.Pid()).Priority == NORMAL_PRIORITY_CLASS; }));
    for (DWORD cls : {ABOVE_NORMAL_PRIORITY_CLASS, IDLE_PRIORITY_CLASS, HIGH_PRIORITY_CLASS}) {
        ASSERT_TRUE(SetProcessPriority(child.Pid(), cls));
        EXPECT_TRUE(Eventually([&] { return m.Record(child.Pid()).Priority == cls; })) << cls;
    }
    ASSERT_TRUE(SetProcessAffinity(child.Pid(), 1));
    EXPECT_TRUE(Eventually([&] { return m.Record(child.Pid()).Affinity == 1; }));
}

TEST(SysProcMonSystem, ThreadTextsAndDescriptions) {
    TTempFolder temp;
    TSysProcMonThread m(nullptr);
    const std::wstring file = temp.Path() + L"\\QRN64.tdi";
    m.SetThreadText(12, L"TTask.Autoruns");
    m.SetThreadText(7, L"TTask.KillProcess(40)");
    m.RemoveThreadText(12);
    m.SaveThreadTexts(file);
    EXPECT_EQ(ReadTextFile(file), std::optional<std::wstring>(L"7=TTask.KillProcess(40)\r\n"));

    // This system has thread descriptions: they win over the texts.
    const DWORD self = ::GetCurrentThreadId();
    m.SetThreadDesc(self, L"TTask.Test", file);
    EXPECT_EQ(m.GetThreadDesc(self), L"TTask.Test");
    m.RemoveThreadDesc(self, file);
    EXPECT_EQ(m.GetThreadDesc(self), L"");

    m.Terminate();
    m.SetThreadText(8, L"late");
    m.SaveThreadTexts(file); // a terminating monitor writes nothing
    EXPECT_EQ(ReadTextFile(file), std::optional<std::wstring>(L"7=TTask.KillProcess(40)\r\n"));
}

TEST(SysProcMonSystem, ConcurrentSavesOfTheThreadTextsLeaveTheNewestTextAndNoTemporary) {
    TTempFolder temp;
    TSysProcMonThread m(nullptr);
    const std::wstring file = temp.Path() + L"\\QRN64.tdi";
    // Two threads change their own text and save, taking turns as the scheduler lets them.
    constexpr int kSaves = 150;
    auto saver = [&](std::uint32_t AId) {
        for (int i = 0; i < kSaves; ++i) {
            m.SetThreadText(AId, L"TTask.Save(" + std::to_wstring(i) + L")");
            m.SaveThreadTexts(file);
        }
    };
    m.SetThreadText(11, L"");
    m.SetThreadText(22, L""); // the lines keep this order
    std::thread first(saver, 11), second(saver, 22);
    first.join();
    second.join();
    const std::wstring newest = L"11=TTask.Save(" + std::to_wstring(kSaves - 1) + L")\r\n22=TTask.Save(" +
                                std::to_wstring(kSaves - 1) + L")\r\n";
    EXPECT_EQ(ReadTextFile(file), std::optional<std::wstring>(newest));
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((temp.Path() + L"\\*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    EXPECT_EQ(names, std::vector<std::wstring>{L"QRN64.tdi"}) << "no temporary file is left";
}

TEST(SysProcMonSystem, WatchedProcessGetsItsListsAndThreadUsage) {
    TProcChild busy(L"--busy");
    TMonitor m(200);
    m.Thread.SetEnumerateThreads(true);
    m.Thread.SetEnumerateModules(true);
    m.Thread.SetWatchedProcess(busy.Pid(), true);
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(m.Thread.InternalLock());
        const TProcessRecord r = m.Record(busy.Pid());
        if (!r.ThreadList || r.ThreadList->size() < 2 || r.ModuleList->empty()) return false;
        // The spinning thread takes what a loaded machine leaves it of one of the two processors.
        return std::any_of(r.ThreadList->begin(), r.ThreadList->end(), [](const TThreadRecord& t) {
            return t.CPUUsage > 10 && t.MaxCPUUsage >= t.CPUUsage;
        });
    }));
    {
        std::lock_guard lock(m.Thread.InternalLock());
        const TProcessRecord r = m.Record(busy.Pid());
        EXPECT_TRUE(std::any_of(r.ModuleList->begin(), r.ModuleList->end(), [](const TModuleRecord& mod) {
            return mod.Name == L"vantora_procchild.exe";
        }));
    }
    // Texts another instance saved for the threads of a process reach its thread records.
    TTempFolder temp;
    const std::wstring file = temp.Path() + L"\\other.tdi";
    {
        std::lock_guard lock(m.Thread.InternalLock());
        const TProcessRecord r = m.Record(busy.Pid());
        const std::uint32_t tid = r.ThreadList->front().ID;
        ASSERT_TRUE(WriteAnsiTextFile(file, L"1=other\r\n" + std::to_wstring(tid) + L"=TTask.Loaded\r\n"));
        m.Thread.LoadThreadTexts(busy.Pid(), file);
        EXPECT_EQ(r.ThreadList->front().Text, L"TTask.Loaded");
    }
    const TProcessRecord copy = m.Record(busy.Pid());
    m.Thread.SetWatchedProcess(busy.Pid(), false);
    std::lock_guard lock(m.Thread.InternalLock());
    EXPECT_TRUE(copy.ThreadList->empty());
    EXPECT_TRUE(copy.ModuleList->empty());
}
