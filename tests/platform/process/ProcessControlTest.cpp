// Acting on child processes of our own: polite and forced termination, the launcher, priority and affinity,
// privileges; and the machine-wide values and the text files of the thread texts.
#include "platform/base/Elevation.h"
#include "platform/process/ProcessControl.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/performance/SystemValues.h"
#include "platform/files/TextFileIO.h"
#include "tests/platform/ProcChild.h"
#include "tests/support/TestSynchronizer.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>

using namespace vantora;
using namespace vantora::test;

namespace {

bool Contains(const std::vector<std::string>& ALines, const std::string& ALine) {
    return std::find(ALines.begin(), ALines.end(), ALine) != ALines.end();
}

} // namespace

TEST(ProcessControl, TerminationAsksWindowsToCloseThenForces) {
    struct TCase {
        const char* Name;
        const wchar_t* Window;
        int Timeout;
        TTerminateStatus Expected;
        bool Asked; // the child saw WM_CLOSE
    };
    const TCase cases[] = {
        {"answers WM_CLOSE", L"close", 30000, tsClose, true},
        // Long enough for a loaded machine to deliver WM_CLOSE before the child is forced.
        {"ignores WM_CLOSE", L"ignore", 3000, tsTerminate, true},
        {"no polite phase", L"close", -1, tsTerminate, false},
    };
    TTempFolder temp;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring log =
            temp.Path() + L"\\" + std::wstring(c.Window) + std::to_wstring(c.Timeout) + L".log";
        TProcChild child(L"--window " + std::wstring(c.Window) + L" --log \"" + log + L"\" --tag c");
        ASSERT_TRUE(Eventually([&] { return Contains(ReadLogLines(log), "c ready"); }));
        EXPECT_EQ(TerminateProcessByPID(child.Pid(), c.Timeout), c.Expected);
        EXPECT_TRUE(child.Ended(0)) << "a terminated process is waited for";
        if (c.Asked) {
            // The ignoring child may still be writing its line when it is terminated.
            EXPECT_TRUE(Eventually([&] { return Contains(ReadLogLines(log), "c close"); }));
        } else {
            EXPECT_FALSE(Contains(ReadLogLines(log), "c close"));
        }
    }
}

TEST(ProcessControl, TerminationRefusesOwnAndUnknownProcesses) {
    EXPECT_EQ(TerminateProcessByPID(::GetCurrentProcessId(), -1), tsError);
    TProcChild gone(L"--exit");
    ASSERT_TRUE(gone.Ended());
    const DWORD pid = gone.Pid();
    // The exited child's id is not reused while this handle keeps its object alive.
    EXPECT_EQ(TerminateProcessByPID(pid, -1), tsError);
}

// A path with a blank must run that file: unquoted, "<dir>\x y\child.exe" would start "<dir>\x.exe".
TEST(ProcessLauncher, RunProcessRunsTheNamedFileInItsFolder) {
    TTempFolder temp;
    const std::wstring folder = temp.Path() + L"\\x y";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring program = folder + L"\\child.exe", decoy = temp.Path() + L"\\x.exe";
    ASSERT_TRUE(::CopyFileW(ProcChildPath().c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(::CopyFileW(ProcChildPath().c_str(), decoy.c_str(), FALSE));
    const std::wstring log = temp.Path() + L"\\run.log";
    ASSERT_TRUE(RunProcess(program, L"--exit --log \"" + log + L"\" --tag real", -1, kStateWaitMs, L""));
    std::string folder8(folder.begin(), folder.end()); // the temporary path is ASCII
    EXPECT_EQ(ReadLogLines(log), std::vector<std::string>{"real start child.exe " + folder8});

    ::SetLastError(0);
    EXPECT_FALSE(RunProcess(temp.Path() + L"\\missing.exe", L"", -1, 0, L""));
    EXPECT_NE(::GetLastError(), 0u);
}

TEST(ProcessControl, PriorityAndAffinity) {
    TProcChild child(L"");
    ASSERT_NE(child.Pid(), 0u);
    EXPECT_TRUE(SetProcessPriority(child.Pid(), HIGH_PRIORITY_CLASS));
    EXPECT_EQ(::GetPriorityClass(child.Handle()), DWORD(HIGH_PRIORITY_CLASS));
    EXPECT_TRUE(SetProcessAffinity(child.Pid(), 1));
    DWORD_PTR mask = 0, system = 0;
    ASSERT_TRUE(::GetProcessAffinityMask(child.Handle(), &mask, &system));
    EXPECT_EQ(mask, 1u);
    EXPECT_FALSE(SetProcessAffinity(child.Pid(), 0));
}

TEST(Elevation, PrivilegesAndAdministrators) {
    EXPECT_TRUE(EnablePrivilege(L"SeDebugPrivilege"));
    EXPECT_FALSE(EnablePrivilege(L"SeNoSuchPrivilege"));
    // Wine runs everything as one elevated administrator.
    EXPECT_TRUE(IsAdmin());
    EXPECT_EQ(IsProcessElevated(::GetCurrentProcess()), std::optional<bool>(true));
    EXPECT_EQ(IsProcessElevated(nullptr), std::nullopt);
}

TEST(SystemValues, FiguresHoldTogether) {
    const std::int64_t total = TSystemValues::TotalPhysMemory();
    ASSERT_GT(total, 0);
    EXPECT_LE(TSystemValues::UsedPhysMemory(), total);
    EXPECT_LE(TSystemValues::MemoryLoad(), 100u);
    EXPECT_GE(TSystemValues::InstalledMemory(), total);
    EXPECT_EQ(TSystemValues::InstalledMemory() % 1073741824, 0);
    const TSystemPerformance perf = TSystemValues::Performance();
    EXPECT_TRUE(perf.Valid);
    EXPECT_GT(perf.CommitLimit, 0);
    EXPECT_GE(perf.CommitLimit, perf.CommitTotal);
    EXPECT_GT(perf.ProcessCount, 0u);
    EXPECT_GE(perf.ThreadCount, perf.ProcessCount);
    EXPECT_GT(perf.PhysicalTotal, 0);
    EXPECT_LE(perf.PhysicalUsed(), perf.PhysicalTotal);
    EXPECT_EQ(TSystemValues::SystemDisk(), L"C:");
    EXPECT_GT(TSystemValues::DiskTotalSpace(L"C:\\"), 0);
    EXPECT_EQ(TSystemValues::DiskTotalSpace(L"Q:\\no\\such\\"), 0);
    EXPECT_GE(TSystemValues::LogicalCPUCount(), 1u);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const TDateTime today = *TryEncodeDate(now.wYear, now.wMonth, now.wDay);
    EXPECT_LT(TSystemValues::BootTime(), today + 1);
    EXPECT_GT(TSystemValues::GDIHandleQuota(), 0);
    EXPECT_GT(TSystemValues::USERHandleQuota(), 0);
    // Wine's instrumentation knows the page file's name only; the figures must still come back, and stay
    // cheap on every call once the first answer is cached.
    EXPECT_GE(TSystemValues::TotalPageFile(), 0);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i)
        EXPECT_GE(TSystemValues::FreePageFile(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(TextFileIO, AnsiFilesRoundTripAndMarkedFilesDecode) {
    TTempFolder temp;
    const std::wstring path = temp.Path() + L"\\texts.tdi";
    ASSERT_TRUE(WriteAnsiTextFile(path, L"12=TTask.Autoruns\r\n7=caf\u00e9\r\n"));
    EXPECT_EQ(ReadTextFile(path), std::optional<std::wstring>(L"12=TTask.Autoruns\r\n7=caf\u00e9\r\n"));
    {
        std::ofstream(std::filesystem::path(path), std::ios::binary) << "\xEF\xBB\xBF"
                                                                        "1=\xE2\x82\xAC";
    }
    EXPECT_EQ(ReadTextFile(path), std::optional<std::wstring>(L"1=\u20ac"));
    {
        std::ofstream(std::filesystem::path(path), std::ios::binary) << std::string("\xFF\xFE"
                                                                                    "1\0=\0\xAC\x20",
                                                                                    8);
    }
    EXPECT_EQ(ReadTextFile(path), std::optional<std::wstring>(L"1=\u20ac"));
    EXPECT_EQ(ReadTextFile(temp.Path() + L"\\missing.tdi"), std::nullopt);
    // A folder that does not exist: nothing written, nothing left behind.
    EXPECT_FALSE(WriteAnsiTextFile(temp.Path() + L"\\no\\texts.tdi", L"x"));
}
