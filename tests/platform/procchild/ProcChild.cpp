// A child process of the process-monitor tests. Options:
//   --busy             spin one thread without pause
//   --window close     own a hidden top-level window that closes on WM_CLOSE (the process then ends)
//   --window ignore    own one that ignores WM_CLOSE
//   --tree N           start a child of its own with the same options and --tree N-1 (N > 0)
//   --log PATH         append "<tag> <event>" lines: "start <exe file name> <current directory>" at start,
//                      "ready" once its window exists, "close" on WM_CLOSE
//   --tag TEXT         the tag of the log lines (default "child")
//   --exit             end right after the start line
// Without --window it idles until killed (at most 120 s).
#include <windows.h>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring GLog, GTag = L"child";
bool GIgnoreClose = false;

void Log(const std::wstring& AEvent) {
    if (GLog.empty()) return;
    // Appends a whole line at once: processes of one tree write to the same file.
    HANDLE f = ::CreateFileW(GLog.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    const std::wstring line = GTag + L" " + AEvent + L"\n";
    char utf8[1024];
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8,
                                        sizeof utf8, nullptr, nullptr);
    DWORD written = 0;
    ::WriteFile(f, utf8, static_cast<DWORD>(n), &written, nullptr);
    ::CloseHandle(f);
}

LRESULT CALLBACK WndProc(HWND AWnd, UINT AMsg, WPARAM AW, LPARAM AL) {
    switch (AMsg) {
    case WM_CLOSE:
        Log(L"close");
        if (GIgnoreClose) return 0;
        ::DestroyWindow(AWnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(AWnd, AMsg, AW, AL);
    }
}

DWORD WINAPI Spin(LPVOID) {
    volatile unsigned long long n = 0;
    for (;;)
        n = n + 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* window = nullptr;
    int tree = 0;
    bool busy = false, exitAtOnce = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        const bool more = i + 1 < argc;
        if (a == L"--busy")
            busy = true;
        else if (a == L"--window" && more)
            window = argv[++i];
        else if (a == L"--tree" && more)
            tree = _wtoi(argv[++i]);
        else if (a == L"--log" && more)
            GLog = argv[++i];
        else if (a == L"--tag" && more)
            GTag = argv[++i];
        else if (a == L"--exit")
            exitAtOnce = true;
    }
    wchar_t dir[MAX_PATH] = L"", self[MAX_PATH] = L"";
    ::GetCurrentDirectoryW(MAX_PATH, dir);
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const wchar_t* name = std::wcsrchr(self, L'\\');
    Log(L"start " + std::wstring(name ? name + 1 : self) + L" " + dir);
    if (exitAtOnce) return 0;
    if (tree > 0) {
        std::wstring cmd = L"\"" + std::wstring(self) + L"\" --tree " + std::to_wstring(tree - 1) +
                           L" --tag " + GTag + L"." + std::to_wstring(tree - 1);
        if (window) cmd += L" --window " + std::wstring(window);
        if (!GLog.empty()) cmd += L" --log \"" + GLog + L"\"";
        STARTUPINFOW si{sizeof si};
        PROCESS_INFORMATION pi{};
        if (::CreateProcessW(self, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            ::CloseHandle(pi.hThread);
            ::CloseHandle(pi.hProcess);
        }
    }
    if (busy) ::CloseHandle(::CreateThread(nullptr, 0, Spin, nullptr, 0, nullptr));
    if (!window) {
        ::Sleep(120000);
        return 0;
    }
    GIgnoreClose = std::wcscmp(window, L"ignore") == 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VantoraProcChild";
    ::RegisterClassW(&wc);
    if (::CreateWindowW(wc.lpszClassName, L"child", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                        wc.hInstance, nullptr))
        Log(L"ready");
    ::SetTimer(nullptr, 0, 120000, nullptr); // ends an orphan after 120 s at most
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && !msg.hwnd) break;
        ::DispatchMessageW(&msg);
    }
    return 0;
}
