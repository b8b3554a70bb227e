/*
 * Checks the per-process detail readers against the live system: a child's environment, this
 * process's module list refreshed in place, its thread list over two passes, and the window list
 * with style names. Each reader fills a list the caller owns. Later calls update the existing
 * entries rather than rebuild them, and a failed open leaves the list empty or unchanged.
 */
#include "engine/ProcessDetails.h"
#include "core/text/CaseFold.h"
#include "platform/files/PathRoutines.h"
#include "platform/process/SystemSnapshot.h"
#include "tests/platform/ChildProcess.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <thread>

using namespace vantora;
using vantora::test::TChildProcess;

namespace {

// An opener that refuses every process and thread open with access denied, to show how the readers
// behave when no handle can be had.
class TDenyAll final : public IProcessOpener {
public:
    HANDLE OpenProcess(DWORD, DWORD) override {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    HANDLE OpenThread(DWORD, DWORD) override {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
};

// Takes a fresh snapshot and returns the entry of this test process, or nullopt if the snapshot
// fails or does not list it.
std::optional<TSnapshotEntry> OwnEntry(TSystemSnapshot& snap) {
    if (!snap.Take()) return std::nullopt;
    for (std::size_t i = 0; i < snap.View().Count(); ++i)
        if (snap.View().Entry(i).ProcessId() == ::GetCurrentProcessId()) return snap.View().Entry(i);
    return std::nullopt;
}

} // namespace

TEST(ProcessDetails, EnvironmentOfAChildLineByLine) {
    TChildProcess child;
    ASSERT_TRUE(child.Started());
    // The list starts with "old", so the checks can show that it is replaced, not appended to.
    std::vector<std::wstring> lines{L"old"};
    GetProcessEnvironment(child.Pid(), nullptr, lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), TChildProcess::kMarker), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), L"old"), lines.end());
    // Every line has text, and lines starting with '=' are left out.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::wstring& l) { return l.empty() || l[0] == L'='; }));
    std::vector<std::wstring> viaHandle;
    // Reading through the child's own handle must give exactly the same lines as opening it by
    // PID.
    GetProcessEnvironment(child.Pid(), child.Handle(), viaHandle);
    EXPECT_EQ(viaHandle, lines);
    TDenyAll deny;
    // When the open is refused, the list is emptied rather than left with the earlier lines.
    GetProcessEnvironment(child.Pid(), nullptr, lines, deny);
    EXPECT_TRUE(lines.empty());
}

TEST(ProcessDetails, ModulesAreRefreshedInPlace) {
    TModuleList list;
    ASSERT_TRUE(GetProcessModules(::GetCurrentProcessId(), list));
    const auto find = [&](const wchar_t* name) {
        return std::find_if(list.begin(), list.end(),
                            [&](const TModuleRecord& m) { return SameTextNoCase(m.Name, name); });
    };
    auto exe = find(L"tests_engine.exe");
    auto kernel = find(L"kernel32.dll");
    ASSERT_NE(exe, list.end());
    ASSERT_NE(kernel, list.end());
    // The executable's base address must equal its module handle.
    EXPECT_EQ(exe->BaseAddress, reinterpret_cast<NativeUInt>(::GetModuleHandleW(nullptr)));
    EXPECT_GT(exe->ImageSize, 0u);
    EXPECT_GT(exe->Size, 0);
    EXPECT_TRUE(FileExists(kernel->ImageName));
    const std::size_t count = list.size();

    // A module loaded since is added; one unloaded is removed; the others stay as they were.
    exe->VersionInfo.Comments = L"marked";
    // version.dll may already be loaded in this process; the size checks below run only when it
    // was not in the list before.
    HMODULE extra = ::LoadLibraryExW(L"version.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const bool wasLoaded = std::any_of(list.begin(), list.end(), [](const TModuleRecord& m) {
        return SameTextNoCase(m.Name, L"version.dll");
    });
    ASSERT_TRUE(GetProcessModules(::GetCurrentProcessId(), list));
    EXPECT_EQ(find(L"tests_engine.exe")->VersionInfo.Comments, L"marked");
    EXPECT_NE(find(L"version.dll"), list.end());
    if (!wasLoaded) {
        EXPECT_EQ(list.size(), count + 1);
        ::FreeLibrary(extra);
        ASSERT_TRUE(GetProcessModules(::GetCurrentProcessId(), list));
        EXPECT_EQ(list.size(), count);
    }
    // A process that does not exist: false, and the list is left as it was.
    const std::size_t before = list.size();
    // A PID that names no process gives false and leaves the list untouched.
    EXPECT_FALSE(GetProcessModules(0xFFFFFFF0, list));
    EXPECT_EQ(list.size(), before);
}

TEST(ProcessDetails, ThreadListFollowsThreadsAndNamesTheirStart) {
    TSystemSnapshot snap;
    TProcessRecord self;
    // The thread checks below dereference ModuleList and ThreadList, which are expected to exist
    // after Initialize.
    self.Initialize();
    self.PID = ::GetCurrentProcessId();
    ASSERT_TRUE(GetProcessModules(self.PID, *self.ModuleList));

    std::atomic<bool> stop{false};
    std::atomic<DWORD> workerId{0};
    std::thread worker([&] {
        workerId = ::GetCurrentThreadId();
        while (!stop)
            ::Sleep(5);
    });
    // Busy-wait until the worker has published its id, so both threads are in the snapshot taken
    // next.
    while (!workerId)
        ::Sleep(1);
    using TSetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    // SetThreadDescription is looked up at run time because the system may not export it; the
    // description check runs only if it was found.
    const auto setDescription = reinterpret_cast<TSetDescription>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (setDescription) setDescription(::GetCurrentThread(), L"main test thread");

    TThreadListOptions options;
    // The text callback gives a line only for the main thread, so t.Text shows where the reader
    // took it from.
    options.ThreadText = [](std::uint32_t tid) {
        return tid == ::GetCurrentThreadId() ? L"text of main" : L"";
    };
    auto entry = OwnEntry(snap);
    ASSERT_TRUE(entry);
    UpdateThreadList(*entry, self, options);
    const int main = self.IndexOfThread(::GetCurrentThreadId());
    const int other = self.IndexOfThread(workerId);
    ASSERT_GE(main, 0);
    ASSERT_GE(other, 0);
    const TThreadRecord& t = (*self.ThreadList)[main];
    EXPECT_NE(t.Handle, 0u);
    EXPECT_NE(t.StartAddress, 0u);
    EXPECT_EQ(t.Text, L"text of main");
    if (setDescription) {
        EXPECT_EQ(t.Description, L"main test thread");
    }
    // Inside a module: "module+0x..."; else the bare address.
    EXPECT_TRUE(t.StartAddressString.find(L"+0x") != std::wstring::npos ||
                t.StartAddressString.rfind(L"0x", 0) == 0);
    // Creation time is a date value above 40000, in days; a zero or unset time would fail this
    // check.
    EXPECT_GT(t.CreateTime, 40000.0);
    // Each pass adds one sample to the thread's CPU time, so it reads 1 now and 2 after the second
    // pass.
    EXPECT_EQ(t.CPUTime.AccumulatedCount, 1u);

    stop = true;
    worker.join();
    entry = OwnEntry(snap);
    ASSERT_TRUE(entry);
    UpdateThreadList(*entry, self, options);
    // The joined worker is absent from the new snapshot, so the second pass removes its record.
    EXPECT_EQ(self.IndexOfThread(workerId), -1);
    ASSERT_GE(self.IndexOfThread(::GetCurrentThreadId()), 0);
    EXPECT_EQ((*self.ThreadList)[self.IndexOfThread(::GetCurrentThreadId())].CPUTime.AccumulatedCount, 2u);
    // Releasing the list empties it.
    ReleaseThreadList(*self.ThreadList);
    EXPECT_TRUE(self.ThreadList->empty());
}

TEST(ProcessDetails, WindowsOfAProcessWithTheirStyles) {
    // Placed far off the screen: window tests of other suites take screenshots of the same display.
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"VantoraDetailsTest";
    wc.style = CS_HREDRAW | CS_VREDRAW;
    ::RegisterClassW(&wc);
    // The window is created without WS_VISIBLE, so it stays hidden until ShowWindow; the
    // tool-window ex-style is checked among the names below.
    HWND top = ::CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"Detail top", WS_OVERLAPPEDWINDOW,
                                 -3000, -3000, 300, 200, nullptr, nullptr, instance, nullptr);
    ASSERT_NE(top, nullptr);
    HWND child = ::CreateWindowExW(0, L"STATIC", L"label", WS_CHILD | WS_VISIBLE, 5, 5, 100, 20, top, nullptr,
                                   instance, nullptr);
    ASSERT_NE(child, nullptr);

    std::vector<TWindowRecord> all, visible;
    GetProcessWindows(::GetCurrentProcessId(), false, all);
    const auto at = [](const std::vector<TWindowRecord>& l, HWND w) {
        return std::find_if(l.begin(), l.end(), [&](const TWindowRecord& r) {
            return r.Handle == reinterpret_cast<NativeUInt>(w);
        });
    };
    auto t = at(all, top), c = at(all, child);
    ASSERT_NE(t, all.end());
    ASSERT_NE(c, all.end());
    // A top-level window is listed before its children.
    EXPECT_LT(t, c); // a top-level window comes before its descendants
    EXPECT_EQ(t->ClassName, L"VantoraDetailsTest");
    EXPECT_EQ(t->Text, L"Detail top");
    EXPECT_EQ(c->Text, L"label");
    EXPECT_EQ(t->Process, ::GetCurrentProcessId());
    EXPECT_EQ(t->Thread, ::GetCurrentThreadId());
    EXPECT_FALSE(t->Visible);
    EXPECT_NE(std::find(t->Styles.begin(), t->Styles.end(), L"WS_SYSMENU"), t->Styles.end());
    EXPECT_NE(std::find(t->ExStyles.begin(), t->ExStyles.end(), L"WS_EX_TOOLWINDOW"), t->ExStyles.end());
    // Class styles are listed in a fixed order, CS_VREDRAW before CS_HREDRAW, whatever order they
    // were set in.
    EXPECT_EQ(t->ClassStyles, (std::vector<std::wstring>{L"CS_VREDRAW", L"CS_HREDRAW"}));
    EXPECT_EQ(t->Rect.Right - t->Rect.Left, 300);

    // Only visible ones: a hidden window hides its child too; shown, both are listed.
    GetProcessWindows(::GetCurrentProcessId(), true, visible);
    EXPECT_EQ(at(visible, top), visible.end());
    EXPECT_EQ(at(visible, child), visible.end());
    const int shownBefore = CountVisibleWindows(::GetCurrentProcessId());
    ::ShowWindow(top, SW_SHOWNOACTIVATE);
    // Showing the top window raises the visible count by one, since only top-level windows are
    // counted here.
    EXPECT_EQ(CountVisibleWindows(::GetCurrentProcessId()), shownBefore + 1);
    GetProcessWindows(::GetCurrentProcessId(), true, visible);
    EXPECT_NE(at(visible, top), visible.end());
    EXPECT_NE(at(visible, child), visible.end());
    ::DestroyWindow(top);
    // A destroyed window is no longer listed.
    GetProcessWindows(::GetCurrentProcessId(), false, all);
    EXPECT_EQ(at(all, top), all.end());
}
