/*
 * Shows an icon in the notification area, backed by a hidden window that receives its callback
 * messages. FData holds the icon's data. The hint and icon setters change it and push a modify
 * only while the icon is shown. FVisible records whether the shell took the icon, and the
 * TaskbarCreated broadcast re-adds it. Mouse and balloon events run the matching handler or open
 * TrayMenu at the cursor.
 */
#include "ui/commands/TrayIcon.h"
#include "ui/commands/Menu.h"

namespace vantora {

namespace {

void CopyText(wchar_t* ADest, size_t ACapacity, const std::wstring& AText) {
    // Truncates to ACapacity - 1 characters plus the terminator.
    lstrcpynW(ADest, AText.c_str(), static_cast<int>(ACapacity));
}

} // namespace

TTrayIcon::TTrayIcon(UINT AId)
    : TWindow(nullptr), FTaskbarCreated(RegisterWindowMessageW(L"TaskbarCreated")) {
    // A hidden top-level window: message-only windows do not receive the TaskbarCreated broadcast.
    Create({.ShortName = L"TrayIcon", .Style = WS_POPUP, .X = 0, .Y = 0, .Width = 0, .Height = 0});
    FData.cbSize = sizeof FData;
    FData.hWnd = FHandle;
    FData.uID = AId;
    FData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    FData.uCallbackMessage = kMsgTrayIcon;
    // Resource 1 of the executable, else the stock application icon.
    FData.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    if (!FData.hIcon) FData.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
}

TTrayIcon::~TTrayIcon() {
    // Removes the icon if it is shown; otherwise nothing happens.
    SetTrayVisible(false);
}

bool TTrayIcon::Notify(DWORD AMessage) {
    // Fails when the window could not be made.
    return FHandle && Shell_NotifyIconW(AMessage, &FData);
}

bool TTrayIcon::SetTrayVisible(bool AVisible) {
    // Asking for the current state returns true without calling the shell.
    if (AVisible == FVisible) return true;
    const bool ok = Notify(AVisible ? NIM_ADD : NIM_DELETE);
    // Hiding counts as done even if NIM_DELETE fails, while a failed add leaves FVisible false.
    if (ok || !AVisible) FVisible = AVisible;
    return ok;
}

void TTrayIcon::SetTrayHint(const std::wstring& AHint) {
    CopyText(FData.szTip, std::size(FData.szTip), AHint);
    if (FVisible) Refresh();
}

void TTrayIcon::SetIcon(HICON AIcon) {
    FData.hIcon = AIcon;
    if (FVisible) Refresh();
}

bool TTrayIcon::Refresh() {
    // A copy, so FData keeps its flags.
    NOTIFYICONDATAW d = FData;
    d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    return FHandle && Shell_NotifyIconW(NIM_MODIFY, &d);
}

bool TTrayIcon::ShowBalloon(const std::wstring& ATitle, const std::wstring& AText, TBalloonKind AKind) {
    if (!FVisible) return false;
    NOTIFYICONDATAW d = FData;
    // Only NIF_INFO, so the shell changes just the balloon fields.
    d.uFlags = NIF_INFO;
    CopyText(d.szInfoTitle, std::size(d.szInfoTitle), ATitle);
    CopyText(d.szInfo, std::size(d.szInfo), AText);
    d.dwInfoFlags = AKind == TBalloonKind::bkInfo      ? NIIF_INFO
                    : AKind == TBalloonKind::bkWarning ? NIIF_WARNING
                    : AKind == TBalloonKind::bkError   ? NIIF_ERROR
                                                       : NIIF_NONE;
    // No handle check is needed: FVisible is true only after an add succeeded, and that needed the
    // handle.
    return Shell_NotifyIconW(NIM_MODIFY, &d);
}

LRESULT TTrayIcon::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (AMsg == FTaskbarCreated) {
        // Explorer restarted and forgot every icon: add ours again.
        if (FVisible) Notify(NIM_ADD);
        return 0;
    }
    if (AMsg == kMsgTrayIcon) {
        // A copy, so a handler may replace its own std::function while it runs.
        std::function<void()> handler;
        // The event code is in the low word of lParam.
        switch (LOWORD(ALParam)) {
        case WM_LBUTTONUP:
            handler = OnClick;
            break;
        case WM_LBUTTONDBLCLK:
            handler = OnDblClick;
            break;
        case NIN_BALLOONUSERCLICK:
            handler = OnBalloonClick;
            break;
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU:
            if (TrayMenu) {
                POINT pt;
                GetCursorPos(&pt);
                TrayMenu->Popup(FHandle, pt.x, pt.y);
            }
            // Popup returns only once the menu has closed.
            return 0;
        }
        if (handler) handler();
        // Other events are swallowed here and never reach TWindow::WndProc.
        return 0;
    }
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

} // namespace vantora
