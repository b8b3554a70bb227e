#include "ui/window/Application.h"
#include "ui/window/Form.h"

namespace vantora {

namespace {

// The hidden application window: a plain top-level window that is never shown.
class TApplicationWindow final : public TWindow {
public:
    TApplicationWindow() : TWindow(nullptr) {
        Create({.ShortName = L"Application", .Style = WS_POPUP, .X = 0, .Y = 0, .Width = 0, .Height = 0});
    }
};

} // namespace

TApplication& TApplication::Instance() {
    static TApplication app;
    return app;
}

TApplication::TApplication() : FThreadId(GetCurrentThreadId()) {}

HWND TApplication::Handle() {
    if (!FHandle) {
        // Lives as long as the process; the system destroys the window when the thread ends.
        static TApplicationWindow* wnd = new TApplicationWindow();
        FHandle = wnd->Handle();
        SetWindowTextW(FHandle, FTitle.c_str());
    }
    return FHandle;
}

void TApplication::DispatchOne(MSG& AMsg) {
    if (AMsg.hwnd) {
        HWND root = GetAncestor(AMsg.hwnd, GA_ROOT);
        if (auto* f = dynamic_cast<TForm*>(TWinControl::FromHandle(root)); f && f->PreTranslateMessage(AMsg))
            return;
    }
    TranslateMessage(&AMsg);
    DispatchMessageW(&AMsg);
}

int TApplication::Run() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchOne(msg);
    return static_cast<int>(msg.wParam);
}

bool TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        DispatchOne(msg);
    }
    return true;
}

} // namespace vantora
