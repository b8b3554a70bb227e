/*
 * Starts the built program as its own process and waits for its main window. It checks that the
 * window belongs to that process, posts WM_CLOSE to it and expects the process to end with exit
 * code 0 within ten seconds.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

namespace {

std::wstring ProgramPath() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring p = self;
    // Each resize cuts the path at its last backslash, so build\tests\app\x.exe becomes
    // build\tests\app, then build\tests, then build.
    p.resize(p.find_last_of(L'\\'));          // tests/app
    p.resize(p.find_last_of(L'\\'));          // tests
    p.resize(p.find_last_of(L'\\'));          // build tree
    // The executable's name follows the pointer size, so a 64-bit test run launches the 64-bit
    // program.
    return p + (sizeof(void*) == 8 ? L"\\app\\QRN64.exe" : L"\\app\\QRN.exe");
}

} // namespace

TEST(ProgramLifecycle, MainWindowOpensAndClosesCleanly) {
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    std::wstring exe = ProgramPath();
    std::wstring cmd = L"\"" + exe + L"\"";
    ASSERT_TRUE(CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << GetLastError();
    HWND wnd = nullptr;
    // Polls up to 200 times at 50 ms, about ten seconds, for a top-level window of the main
    // window's class.
    for (int i = 0; i < 200 && !wnd; ++i) {
        Sleep(50);
        wnd = FindWindowW(L"Qalix.QRN.UI.MainWindow", nullptr);
    }
    ASSERT_NE(wnd, nullptr);
    DWORD owner = 0;
    GetWindowThreadProcessId(wnd, &owner);
    // Another copy of the program could own a window of the same class; the owner check ties the
    // found window to the process started here.
    EXPECT_EQ(owner, pi.dwProcessId);
    PostMessageW(wnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}
