/*
 * Builds the start-up splash as a small form with two fixed labels, then restyles its window: a
 * popup with a thin border that stays above other windows and is drawn partly see-through. Once
 * restyled, it is centred on a monitor.
 */
#include "app/SplashWindow.h"
#include "Version.h"

namespace vantora {

Twnd_kq_Splash::Twnd_kq_Splash()
    : TForm({.ShortName = L"Splash",
             .Caption = TEXT(VANTORA_TITLE),
             .Width = 360,
             .Height = 110,
             .Kind = TFormKind::fkNormal,
             .ClassName = L"Twnd_kq_Splash"}),
      lWait(this, {.Caption = L"Initializing...please wait",
                   .X = 20,
                   .Y = 24,
                   .Width = 320,
                   .Height = 20,
                   .Name = L"lWait"}),
      lProduct(this, {.Caption = TEXT(VANTORA_PRODUCT),
                      .X = 20,
                      .Y = 56,
                      .Width = 320,
                      .Height = 20,
                      .Name = L"lProduct"}) {
    // Without a window handle the styles cannot be set, so the form keeps its default frame.
    if (!Handle()) return;
    SetWindowLongPtrW(Handle(), GWL_STYLE, WS_POPUP | WS_BORDER | WS_CLIPCHILDREN);
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    // An alpha of 200 out of 255 leaves the splash about 78% opaque.
    SetLayeredWindowAttributes(Handle(), 0, 200, LWA_ALPHA);
    // Style changes made with SetWindowLongPtr take effect only once SWP_FRAMECHANGED is sent. The
    // zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE.
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    CenterToMonitor(0);
}

} // namespace vantora
