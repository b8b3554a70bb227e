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

namespace {

const wchar_t kMainClass[] = L"Qalix.QRN.UI.MainWindow";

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
        WaitForSingleObject(FPi.hProcess, 5000);
        CloseHandle(FPi.hThread);
        CloseHandle(FPi.hProcess);
    }
    // The program's main window, once it exists.
    HWND MainWindow(int ATimeoutMs = 10000) const {
        for (int waited = 0;; waited += 50) {
            HWND wnd = nullptr;
            while ((wnd = FindWindowExW(nullptr, wnd, kMainClass, nullptr))) {
                DWORD owner = 0;
                GetWindowThreadProcessId(wnd, &owner);
                if (owner == FPi.dwProcessId) return wnd;
            }
            if (waited >= ATimeoutMs) return nullptr;
            Sleep(50);
        }
    }
    bool Exits(DWORD& ACode, int ATimeoutMs = 10000) const {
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

// Waits until the program's start-up section has run (its tray icon and events are in place).
void SettleAfterStart() {
    Sleep(1500);
}

} // namespace

TEST(ProgramLifecycle, MainWindowOpensAndClosesCleanly) {
    const std::wstring ini = SettingsBase() + L".ini", log = SettingsBase() + L".log";
    DeleteFileW(ini.c_str());
    WriteInFolder(log, "left over from an earlier run\r\n");
    TProgram program;
    ASSERT_TRUE(program.Started) << GetLastError();
    HWND wnd = program.MainWindow();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(GetWindow(wnd, GW_OWNER), nullptr);
    EXPECT_EQ(GetFileAttributesW(log.c_str()), INVALID_FILE_ATTRIBUTES) << "the log of the last run stays";
    EXPECT_NE(test::ReadAll(ini).find("[Settings]"), std::string::npos)
        << "a fresh start creates the settings file";
    SettleAfterStart();
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(program.Exits(code));
    EXPECT_EQ(code, 0u);
}

TEST(ProgramLifecycle, RefreshIntervalOutsideItsRangeIsRewrittenAsDefault) {
    const std::wstring ini = SettingsBase() + L".ini";
    for (const char* stored : {"100", "20000"}) {
        WriteInFolder(ini, std::string("[Settings]\r\nRefreshInterval=") + stored + "\r\n");
        TProgram program;
        HWND wnd = program.MainWindow();
        ASSERT_NE(wnd, nullptr);
        EXPECT_NE(test::ReadAll(ini).find("RefreshInterval=1000\r\n"), std::string::npos) << stored;
        SettleAfterStart();
        PostMessageW(wnd, WM_CLOSE, 0, 0);
        DWORD code = 1;
        ASSERT_TRUE(program.Exits(code));
    }
    DeleteFileW(ini.c_str());
}

TEST(ProgramLifecycle, SecondStartBringsTheFirstWindowBackAndEnds) {
    TProgram first;
    HWND wnd = first.MainWindow();
    ASSERT_NE(wnd, nullptr);
    SettleAfterStart();
    ShowWindowAsync(wnd, SW_MINIMIZE);
    for (int i = 0; i < 40 && !IsIconic(wnd); ++i)
        Sleep(50);
    ASSERT_TRUE(IsIconic(wnd));

    TProgram second;
    ASSERT_TRUE(second.Started);
    DWORD code = 1;
    ASSERT_TRUE(second.Exits(code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(second.MainWindow(0), nullptr);
    for (int i = 0; i < 40 && IsIconic(wnd); ++i)
        Sleep(50);
    EXPECT_FALSE(IsIconic(wnd)) << "the first window is restored";
    EXPECT_TRUE(IsWindowVisible(wnd));
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(first.Exits(code));
}

TEST(ProgramLifecycle, StartMinimisedAndHiddenShowsNoWindowAndNoSplash) {
    const std::wstring ini = SettingsBase() + L".ini";
    WriteInFolder(ini, "[Settings]\r\nStartMin=1\r\nHideOnMin=1\r\n");
    TProgram program;
    bool sawVisible = false;
    HWND wnd = nullptr;
    // Watch every window of the process through start-up.
    for (int waited = 0, found = -1; waited < 10000 && (found < 0 || waited < found + 2500); waited += 20) {
        if (!wnd && (wnd = program.MainWindow(0))) found = waited;
        std::pair<DWORD, bool*> ctx(program.Pid(), &sawVisible);
        EnumWindows(NoteVisibleWindow, reinterpret_cast<LPARAM>(&ctx));
        Sleep(20);
    }
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(sawVisible) << "no splash and no window";
    // The way back is the tray icon; a second start restores the hidden window as well.
    TProgram second;
    DWORD code = 1;
    ASSERT_TRUE(second.Exits(code));
    for (int i = 0; i < 40 && !IsWindowVisible(wnd); ++i)
        Sleep(50);
    EXPECT_TRUE(IsWindowVisible(wnd));
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.Exits(code));
    DeleteFileW(ini.c_str());
}
