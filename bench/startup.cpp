// Start-up and idle cost of the program: the time from process start to the end of the first process
// monitor tick the main window handled (its caption then carries the date and time), and its own CPU use
// and private bytes after 30 s of idling at the default interval.
#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring ProgramPath() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring p = self;
    p.resize(p.find_last_of(L'\\')); // bench
    p.resize(p.find_last_of(L'\\')); // build tree
    return p + (sizeof(void*) == 8 ? L"\\app\\QRN64.exe" : L"\\app\\QRN.exe");
}

ULONGLONG CpuTime100ns(HANDLE AProcess) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(AProcess, &created, &exited, &kernel, &user)) return 0;
    auto v = [](FILETIME f) { return (ULONGLONG{f.dwHighDateTime} << 32) | f.dwLowDateTime; };
    return v(kernel) + v(user);
}

} // namespace

int wmain() {
    const std::wstring exe = ProgramPath();
    std::wstring cmd = L"\"" + exe + L"\"";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    LARGE_INTEGER freq, start, now;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::printf("startup.error: cannot start the program (%lu)\n", GetLastError());
        return 1;
    }
    double firstTickMs = -1;
    for (int i = 0; i < 6000 && firstTickMs < 0; ++i) {
        HWND wnd = nullptr;
        while ((wnd = FindWindowExW(nullptr, wnd, L"Qalix.QRN.UI.MainWindow", nullptr))) {
            DWORD owner = 0;
            GetWindowThreadProcessId(wnd, &owner);
            wchar_t caption[256] = {};
            if (owner == pi.dwProcessId && GetWindowTextW(wnd, caption, 256) &&
                std::wcsstr(caption, L" - ")) {
                QueryPerformanceCounter(&now);
                firstTickMs = (now.QuadPart - start.QuadPart) * 1000.0 / freq.QuadPart;
            }
        }
        Sleep(5);
    }
    std::printf("startup.first_tick_ms: %.0f\n", firstTickMs);

    const ULONGLONG cpu0 = CpuTime100ns(pi.hProcess);
    QueryPerformanceCounter(&start);
    Sleep(30000);
    const ULONGLONG cpu1 = CpuTime100ns(pi.hProcess);
    QueryPerformanceCounter(&now);
    const double wallMs = (now.QuadPart - start.QuadPart) * 1000.0 / freq.QuadPart;
    std::printf("idle.cpu_percent_1s: %.2f\n", (cpu1 - cpu0) / 10000.0 / wallMs * 100.0);
    PROCESS_MEMORY_COUNTERS_EX mem{};
    mem.cb = sizeof mem;
    GetProcessMemoryInfo(pi.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&mem), sizeof mem);
    std::printf("idle.private_mb: %.1f\n", mem.PrivateUsage / 1048576.0);

    HWND wnd = FindWindowW(L"Qalix.QRN.UI.MainWindow", nullptr);
    if (wnd) PostMessageW(wnd, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
