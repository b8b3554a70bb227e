/*
 * Carries out the window explorer's actions through the Win32 window functions. Show, enable and
 * on-top toggle on the window's state when called, and close only posts WM_CLOSE.
 */
#include "app/windowtools/WindowActions.h"

namespace vantora {

void ApplyWindowAction(HWND AWindow, TWindowAction AAction) {
    switch (AAction) {
    case waShow:
        // The state is read at the call, so the same action hides a visible window and shows a
        // hidden one.
        ShowWindow(AWindow, IsWindowVisible(AWindow) ? SW_HIDE : SW_SHOW);
        break;
    case waEnable:
        EnableWindow(AWindow, !IsWindowEnabled(AWindow));
        break;
    case waMax:
        ShowWindow(AWindow, SW_SHOWMAXIMIZED);
        break;
    case waMin:
        ShowWindow(AWindow, SW_MINIMIZE);
        break;
    case waRestore:
        ShowWindow(AWindow, SW_RESTORE);
        break;
    case waOnTop: {
        // At its current rectangle, shown.
        RECT r{};
        GetWindowRect(AWindow, &r);
        const bool topmost = GetWindowLongW(AWindow, GWL_EXSTYLE) & WS_EX_TOPMOST;
        // Passing the current rectangle leaves the position and size as they are. SWP_SHOWWINDOW
        // also shows a hidden window.
        SetWindowPos(AWindow, topmost ? HWND_NOTOPMOST : HWND_TOPMOST, r.left, r.top, r.right - r.left,
                     r.bottom - r.top, SWP_SHOWWINDOW);
        break;
    }
    case waClose:
        PostMessageW(AWindow, WM_CLOSE, 0, 0);
        break;
    case waCaption:
        // ToggledCaptionStyle derives the new style from the style read just before.
        SetWindowLongW(AWindow, GWL_STYLE,
                       ToggledCaptionStyle(static_cast<std::int32_t>(GetWindowLongW(AWindow, GWL_STYLE))));
        // The frame is drawn again only when told that it changed.
        SetWindowPos(AWindow, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        break;
    default:
        break;
    }
}

} // namespace vantora
