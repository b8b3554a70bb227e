/*
 * Shows a popup hint that never takes focus or mouse input. ActivateHint measures the text in the
 * status font at the window's DPI and adds padding plus a one-pixel border on each side. It then
 * clamps the window into the work area of the monitor nearest the point and shows it topmost.
 * WM_ERASEBKGND fills the client area with the theme's hint colour, and Paint draws the text inset
 * by the same padding.
 */
#include "ui/window/HintWindow.h"
#include <algorithm>
#include <map>
#include "ui/window/Screen.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

constexpr int kPadding = 4;

HFONT StatusFont(int ADpi) {
    // One font per DPI, kept for the process: hint windows come and go, their font need not.
    static std::map<int, TFont> fonts;
    auto it = fonts.find(ADpi);
    if (it == fonts.end()) {
        NONCLIENTMETRICSW ncm{sizeof ncm};
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
        // For example, a status font of -12 at a system DPI of 96 becomes -18 for 144.
        ncm.lfStatusFont.lfHeight = MulDiv(ncm.lfStatusFont.lfHeight, ADpi, SystemDpi());
        it = fonts.emplace(ADpi, TFont(CreateFontIndirectW(&ncm.lfStatusFont))).first;
    }
    return it->second.Get();
}

} // namespace

// The window is created hidden and zero-sized; ActivateHint gives it its real size. CS_DROPSHADOW
// adds a shadow under the window.
THintWindow::THintWindow(BYTE AAlpha) : TWindow(nullptr), FAlpha(AAlpha) {
    Create(
        {.ShortName = L"HintWindow",
         .Style = WS_POPUP | WS_BORDER,
         .ExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT,
         .X = 0,
         .Y = 0,
         .Width = 0,
         .Height = 0,
         .ClassStyle = CS_DROPSHADOW});
    SetAlpha(AAlpha);
}

void THintWindow::SetAlpha(BYTE AAlpha) {
    FAlpha = AAlpha;
    if (FHandle) SetLayeredWindowAttributes(FHandle, 0, FAlpha, LWA_ALPHA);
}

void THintWindow::ActivateHint(const std::wstring& AText, POINT AAt) {
    if (!FHandle) return;
    FText = AText;
    const int dpi = WindowDpi(FHandle);
    // Wrapping starts at 400 design pixels, which is 500 at 120 DPI. DT_CALCRECT sets the bottom
    // to the wrapped height and narrows the right edge for short text.
    RECT r{0, 0, MulDiv(400, dpi, 96), 0};
    {
        TWindowDC dc(FHandle);
        TSelectGuard font(dc.Get(), StatusFont(dpi));
        DrawTextW(dc.Get(), FText.c_str(), static_cast<int>(FText.size()), &r,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    }
    const int pad = MulDiv(kPadding, dpi, 96);
    // The extra 2 covers the border, one pixel on each side. For example, 200x16 of text at 96 DPI
    // gives a 210x26 window.
    const int w = r.right + 2 * pad + 2, h = r.bottom + 2 * pad + 2;
    MONITORINFO mi{sizeof mi};
    GetMonitorInfoW(MonitorFromPoint(AAt, MONITOR_DEFAULTTONEAREST), &mi);
    const RECT& wa = mi.rcWork;
    // std::max keeps the upper bound at or above the lower one when the hint is wider than the
    // work area, so the clamp stays valid and the hint sits at the left edge.
    const int x =
        std::clamp(static_cast<int>(AAt.x), static_cast<int>(wa.left), std::max<int>(wa.left, wa.right - w));
    const int y =
        std::clamp(static_cast<int>(AAt.y), static_cast<int>(wa.top), std::max<int>(wa.top, wa.bottom - h));
    SetWindowPos(FHandle, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Forces a repaint even when the size and position did not change but the text did.
    InvalidateRect(FHandle, nullptr, TRUE);
}

void THintWindow::HideHint() {
    if (FHandle) ShowWindow(FHandle, SW_HIDE);
}

LRESULT THintWindow::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (AMsg == WM_ERASEBKGND) {
        RECT rc;
        GetClientRect(FHandle, &rc);
        FillRect(reinterpret_cast<HDC>(AWParam), &rc,
                 TTheme::Instance().Brush(TTheme::Instance().Palette().Hint));
        return 1;
    }
    // HTTRANSPARENT passes mouse hits through to the window underneath.
    if (AMsg == WM_NCHITTEST) return HTTRANSPARENT;
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

void THintWindow::Paint(HDC ADC, const RECT&) {
    RECT rc;
    GetClientRect(FHandle, &rc);
    const int pad = MulDiv(kPadding, WindowDpi(FHandle), 96);
    InflateRect(&rc, -pad, -pad);
    TSelectGuard font(ADC, StatusFont(WindowDpi(FHandle)));
    SetBkMode(ADC, TRANSPARENT);
    SetTextColor(ADC, TTheme::Instance().Palette().HintText);
    DrawTextW(ADC, FText.c_str(), static_cast<int>(FText.size()), &rc, DT_WORDBREAK | DT_NOPREFIX);
}

} // namespace vantora
