// Start-up and idle cost of the program: the time from process start to the end of the first process
// monitor tick the main window handled (its caption then carries the date and time), and its own CPU use
// and private bytes after 30 s of idling at the default interval. An argument names another build of the
// program to measure the same way (an earlier build, for a comparison within one run). Then the same CPU
// figure with the Services page shown, whose list is rebuilt on every pass of the service monitor.
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include "platform/process/SystemSnapshot.h"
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

struct TFigures {
    std::uint64_t Cpu100ns = 0;
    std::uint64_t PrivateBytes = 0;
};

// From the system's process snapshot: under Wine another process's times and private bytes are not
// reported by the per-process queries.
TFigures ReadFigures(DWORD APid) {
    TFigures f;
    vantora::TSystemSnapshot snap;
    if (!snap.Take()) return f;
    const vantora::TSnapshotView& v = snap.View();
    for (std::size_t i = 0; i < v.Count(); ++i) {
        const vantora::TSnapshotEntry e = v.Entry(i);
        if (e.ProcessId() != APid) continue;
        std::uint64_t threads = 0;
        for (std::uint32_t t = 0; t < e.ThreadCount(); ++t)
            threads += e.Thread(t).KernelTime + e.Thread(t).UserTime;
        f.Cpu100ns = std::max<std::uint64_t>(threads, e.KernelTime() + e.UserTime());
        const auto mem = e.Memory();
        f.PrivateBytes = mem.PrivatePageCount ? mem.PrivatePageCount : mem.PagefileUsage;
    }
    return f;
}

BOOL CALLBACK FindServicesTab(HWND AWnd, LPARAM AFound) {
    wchar_t text[64] = {};
    GetWindowTextW(AWnd, text, 64);
    if (std::wcsncmp(text, L"Services", 8) != 0) return TRUE;
    *reinterpret_cast<HWND*>(AFound) = AWnd;
    return FALSE;
}

// Clicks the page tab "Services (n)" of the program's main window as the user would.
bool ShowServicesPage(HWND AMain) {
    HWND tab = nullptr;
    EnumChildWindows(AMain, FindServicesTab, reinterpret_cast<LPARAM>(&tab));
    if (!tab) return false;
    PostMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(tab, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    return true;
}

// The program's CPU use over AMs, in percent of one processor.
double IdleCpuPercent(DWORD APid, DWORD AMs, TFigures* AAfter = nullptr) {
    LARGE_INTEGER freq, start, now;
    QueryPerformanceFrequency(&freq);
    const std::uint64_t cpu0 = ReadFigures(APid).Cpu100ns;
    QueryPerformanceCounter(&start);
    Sleep(AMs);
    const TFigures after = ReadFigures(APid);
    QueryPerformanceCounter(&now);
    if (AAfter) *AAfter = after;
    const double wallMs = (now.QuadPart - start.QuadPart) * 1000.0 / freq.QuadPart;
    return (after.Cpu100ns - cpu0) / 10000.0 / wallMs * 100.0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring exe = argc > 1 ? std::wstring(argv[1]) : ProgramPath();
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

    TFigures after;
    std::printf("idle.cpu_percent_1s: %.2f\n", IdleCpuPercent(pi.dwProcessId, 30000, &after));
    std::printf("idle.private_mb: %.1f\n", after.PrivateBytes / 1048576.0);
    if (HWND main = FindWindowW(L"Qalix.QRN.UI.MainWindow", nullptr); main && ShowServicesPage(main)) {
        Sleep(3000); // the first rebuilds of the page, which read every service's details once
        std::printf("idle.cpu_percent_1s.services: %.2f\n", IdleCpuPercent(pi.dwProcessId, 30000));
    } else {
        std::printf("startup.error: no Services tab found\n");
    }
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    if (code != STILL_ACTIVE) std::printf("startup.error: the program ended with %lu\n", code);

    HWND wnd = FindWindowW(L"Qalix.QRN.UI.MainWindow", nullptr);
    if (wnd) PostMessageW(wnd, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
