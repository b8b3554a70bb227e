// Program entry: for now one main window that opens and closes.
#include <windows.h>
#include "Version.h"

namespace {

const wchar_t kMainClass[] = L"Qalix.QRN.UI.MainWindow";

LRESULT CALLBACK MainWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Destroying the only window posts WM_QUIT, which ends the message loop below and so the
    // program.
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

} // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = inst;
    wc.hIcon = LoadIconW(inst, MAKEINTRESOURCEW(1));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    // A system colour index plus one is the documented way to name a system brush here.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kMainClass;
    // Without the class no window can be created, so start-up fails with exit code 1.
    if (!RegisterClassExW(&wc))
        return 1;
    HWND wnd = CreateWindowExW(WS_EX_APPWINDOW, kMainClass, TEXT(VANTORA_TITLE), WS_OVERLAPPEDWINDOW,
                               CW_USEDEFAULT, CW_USEDEFAULT, 900, 600, nullptr, nullptr, inst, nullptr);
    if (!wnd)
        return 1;
    ShowWindow(wnd, show);
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on error; testing for > 0 leaves the loop in both
    // cases.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // After WM_QUIT, wParam holds the code given to PostQuitMessage, here 0.
    return static_cast<int>(msg.wParam);
}
