// The program as a user starts it: one instance, its settings file, its windows and a clean exit. Every
// case is in one suite so that they run one after the other (they share the instance mutex and the file).
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <sstream>
#include <string>
#include "tests/platform/FileBytes.h"
#include "tests/support/Eventually.h"

using vantora::test::Eventually;
using vantora::test::kStateWaitMs;

namespace {

const wchar_t kMainClass[] = L"Qalix.QRN.UI.MainWindow";
// The settings every start here begins with: the program's internet test asks no site outside the machine.
const char kNoInternetTest[] = "[Settings]\r\nInternetCheck=0\r\n";

std::wstring ProgramPath() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring p = self;
    p.resize(p.find_last_of(L'\\')); // tests/app
    p.resize(p.find_last_of(L'\\')); // tests
    p.resize(p.find_last_of(L'\\')); // build tree
    return p + (sizeof(void*) == 8 ? L"\\app\\QRN64.exe" : L"\\app\\QRN.exe");
}

std::wstring SettingsBase() {
    wchar_t appData[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
    return std::wstring(appData) + L"\\Qalix\\Vantora\\" + (sizeof(void*) == 8 ? L"QRN64" : L"QRN");
}

// Writes a file, making its folder first.
void WriteInFolder(const std::wstring& APath, const std::string& AText) {
    SHCreateDirectoryExW(nullptr, APath.substr(0, APath.find_last_of(L'\\')).c_str(), nullptr);
    test::WriteAll(APath, AText);
}

// A running copy of the program; ended by its PID when the test did not close it.
class TProgram {
public:
    TProgram() {
        STARTUPINFOW si{sizeof si};
        std::wstring exe = ProgramPath();
        std::wstring cmd = L"\"" + exe + L"\"";
        Started =
            CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &FPi);
    }
    ~TProgram() {
        if (!Started) return;
        if (WaitForSingleObject(FPi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(FPi.hProcess, 1);
        WaitForSingleObject(FPi.hProcess, kStateWaitMs);
        CloseHandle(FPi.hThread);
        CloseHandle(FPi.hProcess);
    }
    // The program's main window, once it exists (AWait false: only if it exists now).
    HWND MainWindow(bool AWait = true) const {
        HWND found = nullptr;
        auto find = [&] {
            for (HWND wnd = nullptr; (wnd = FindWindowExW(nullptr, wnd, kMainClass, nullptr));) {
                DWORD owner = 0;
                GetWindowThreadProcessId(wnd, &owner);
                if (owner == FPi.dwProcessId) found = wnd;
            }
            return found != nullptr;
        };
        if (AWait)
            Eventually(find);
        else
            find();
        return found;
    }
    bool Exits(DWORD& ACode, DWORD ATimeoutMs = kStateWaitMs) const {
        if (WaitForSingleObject(FPi.hProcess, ATimeoutMs) != WAIT_OBJECT_0) return false;
        GetExitCodeProcess(FPi.hProcess, &ACode);
        return true;
    }
    DWORD Pid() const { return FPi.dwProcessId; }
    bool Started = false;

private:
    PROCESS_INFORMATION FPi{};
};

// Sets the flag when a window of the process is visible.
BOOL CALLBACK NoteVisibleWindow(HWND AWnd, LPARAM AArg) {
    auto* ctx = reinterpret_cast<std::pair<DWORD, bool*>*>(AArg);
    DWORD owner = 0;
    GetWindowThreadProcessId(AWnd, &owner);
    if (owner == ctx->first && IsWindowVisible(AWnd)) *ctx->second = true;
    return TRUE;
}

// The program's start-up section has run (its tray icon and events are in place): the handler it installs
// for the process monitor's ticks has put the time into the title.
bool StartedUp(HWND AWnd) {
    wchar_t title[256] = {};
    GetWindowTextW(AWnd, title, 256);
    return std::wstring(title).find(L" - ") != std::wstring::npos;
}

void SettleAfterStart(HWND AWnd) {
    ASSERT_TRUE(Eventually([&] { return StartedUp(AWnd); }));
}

} // namespace

TEST(ProgramLifecycle, MainWindowOpensAndClosesCleanly) {
    const std::wstring ini = SettingsBase() + L".ini", log = SettingsBase() + L".log";
    // Only the option that keeps the program's internet test from asking a site outside the machine.
    WriteInFolder(ini, kNoInternetTest);
    WriteInFolder(log, "left over from an earlier run\r\n");
    TProgram program;
    ASSERT_TRUE(program.Started) << GetLastError();
    HWND wnd = program.MainWindow();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(GetWindow(wnd, GW_OWNER), nullptr);
    EXPECT_EQ(GetFileAttributesW(log.c_str()), INVALID_FILE_ATTRIBUTES) << "the log of the last run stays";
    EXPECT_NE(test::ReadAll(ini).find("RefreshInterval="), std::string::npos)
        << "a fresh start writes its settings";
    SettleAfterStart(wnd);
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(program.Exits(code));
    EXPECT_EQ(code, 0u);
}

TEST(ProgramLifecycle, RefreshIntervalOutsideItsRangeIsRewrittenAsDefault) {
    const std::wstring ini = SettingsBase() + L".ini";
    for (const char* stored : {"100", "20000"}) {
        WriteInFolder(ini, std::string(kNoInternetTest) + "RefreshInterval=" + stored + "\r\n");
        TProgram program;
        HWND wnd = program.MainWindow();
        ASSERT_NE(wnd, nullptr);
        EXPECT_NE(test::ReadAll(ini).find("RefreshInterval=1000\r\n"), std::string::npos) << stored;
        SettleAfterStart(wnd);
        PostMessageW(wnd, WM_CLOSE, 0, 0);
        DWORD code = 1;
        ASSERT_TRUE(program.Exits(code));
    }
    DeleteFileW(ini.c_str());
}

TEST(ProgramLifecycle, SecondStartBringsTheFirstWindowBackAndEnds) {
    WriteInFolder(SettingsBase() + L".ini", kNoInternetTest);
    TProgram first;
    HWND wnd = first.MainWindow();
    ASSERT_NE(wnd, nullptr);
    SettleAfterStart(wnd);
    ShowWindowAsync(wnd, SW_MINIMIZE);
    ASSERT_TRUE(Eventually([&] { return IsIconic(wnd) != FALSE; }));

    TProgram second;
    ASSERT_TRUE(second.Started);
    DWORD code = 1;
    ASSERT_TRUE(second.Exits(code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(second.MainWindow(false), nullptr);
    EXPECT_TRUE(Eventually([&] { return !IsIconic(wnd); })) << "the first window is restored";
    EXPECT_TRUE(IsWindowVisible(wnd));
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(first.Exits(code));
}

TEST(ProgramLifecycle, StartMinimisedAndHiddenShowsNoWindowAndNoSplash) {
    const std::wstring ini = SettingsBase() + L".ini";
    WriteInFolder(ini, std::string(kNoInternetTest) + "StartMin=1\r\nHideOnMin=1\r\nStartDE=1\r\n");
    TProgram program;
    bool sawVisible = false;
    HWND wnd = nullptr;
    // Watch every window of the process through start-up, until the start-up section has run.
    const bool startedUp = Eventually([&] {
        if (!wnd) wnd = program.MainWindow(false);
        std::pair<DWORD, bool*> ctx(program.Pid(), &sawVisible);
        EnumWindows(NoteVisibleWindow, reinterpret_cast<LPARAM>(&ctx));
        return wnd && StartedUp(wnd);
    });
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(startedUp);
    EXPECT_FALSE(sawVisible) << "no splash and no window";
    // StartDE opened the desktop explorer at start, and it waits hidden like the main window.
    HWND explorer = nullptr;
    while ((explorer = FindWindowExW(nullptr, explorer, L"Qalix.QRN.UI.DeskExpWindow", nullptr))) {
        DWORD owner = 0;
        GetWindowThreadProcessId(explorer, &owner);
        if (owner == program.Pid()) break;
    }
    EXPECT_NE(explorer, nullptr);
    // The way back is the tray icon; a second start restores the hidden window as well.
    TProgram second;
    DWORD code = 1;
    ASSERT_TRUE(second.Exits(code));
    EXPECT_TRUE(Eventually([&] { return IsWindowVisible(wnd) != FALSE; }));
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.Exits(code));
    DeleteFileW(ini.c_str());
}
