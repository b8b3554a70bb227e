/*
 * Resizes a form so that its client area has the given width and height, scaled by the form. The
 * frame that the window's style, extended style and menu add is included, and the window keeps its
 * position, z-order and activation.
 */
#include "ui/window/ClientSize.h"
#include "platform/base/SystemLibrary.h"
#include "ui/window/Form.h"

namespace vantora {

namespace {

using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

} // namespace

void SetClientSize(TForm& AForm, int AWidth, int AHeight) {
    HWND wnd = AForm.Handle();
    if (!wnd) return;
    static const auto adjustForDpi =
        BindSystemFunction<AdjustWindowRectExForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    // The rectangle starts at the origin, and adjusting grows it outward, so right - left is the
    // whole window width.
    RECT r{0, 0, AForm.Scale(AWidth), AForm.Scale(AHeight)};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_EXSTYLE));
    const BOOL menu = GetMenu(wnd) != nullptr;
    // The form's DPI is used where the system offers the per-DPI call and it succeeds; otherwise
    // AdjustWindowRectEx works out the frame.
    if (!adjustForDpi || !adjustForDpi(&r, style, menu, exStyle, static_cast<UINT>(AForm.FormDpi())))
        AdjustWindowRectEx(&r, style, menu, exStyle);
    SetWindowPos(wnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace vantora
