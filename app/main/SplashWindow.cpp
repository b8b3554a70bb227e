/*
 * Works out which monitor the main window was last on and builds a borderless, topmost,
 * translucent splash centred on a monitor. SavedMainWindowMonitor combines the virtual desktop
 * size with the saved monitor's DPI to name the per-configuration section. It then finds the
 * monitor that holds the saved rectangle. Each step falls back to the primary monitor.
 */
#include "app/main/SplashWindow.h"
#include "Version.h"
#include <algorithm>
#include "core/settings/LayoutManagerStorage.h"
#include "core/settings/SettingsText.h"
#include "ui/window/Screen.h"

namespace vantora {

namespace {

// The first monitor flagged primary; index 0 when none is flagged or the list is empty.
int PrimaryMonitor(const std::vector<TMonitorInfo>& AMonitors) {
    for (std::size_t i = 0; i < AMonitors.size(); ++i)
        if (AMonitors[i].Primary) return static_cast<int>(i);
    return 0;
}

} // namespace

int SavedMainWindowMonitor(ILayoutManagerStorage& AStorage) {
    const auto monitors = Monitors();
    const int primary = PrimaryMonitor(monitors);
    int saved = static_cast<int>(AStorage.ReadInteger(L"Twnd_kq_Main", L"Monitor", primary));
    // A stored index out of range, for example 2 with two monitors, falls back to the primary.
    if (saved < 0 || saved >= static_cast<int>(monitors.size())) saved = primary;
    const TRectI desktop = VirtualDesktop();
    // For example, a 3840x1080 virtual desktop with the saved monitor at 96 DPI gives the section
    // "Twnd_kq_Main#3840x1080x96".
    const std::wstring section = L"Twnd_kq_Main#" + std::to_wstring(desktop.Width()) + L"x" +
                                 std::to_wstring(desktop.Height()) + L"x" +
                                 std::to_wstring(monitors.empty() ? 96 : monitors[saved].Dpi);
    if (!AStorage.ValueExists(section, L"Pos") || !AStorage.ValueExists(section, L"Size")) return primary;
    const auto [left, top] = ParseSettingsPair(AStorage.ReadString(section, L"Pos", L""), 0, 0);
    const auto [width, height] = ParseSettingsPair(AStorage.ReadString(section, L"Size", L""), 0, 0);
    // Sizes below 1 become 1, so the rectangle is never empty: Pos 100,50 with Size 0,0 gives
    // 100,50 to 101,51.
    const RECT r{left, top, left + std::max(width, 1), top + std::max(height, 1)};
    // A rectangle on no screen maps to the primary monitor's handle; a handle missing from the
    // list also yields the primary index.
    const HMONITOR holder = MonitorFromRect(&r, MONITOR_DEFAULTTOPRIMARY);
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].Handle == holder) return static_cast<int>(i);
    return primary;
}

Twnd_kq_Splash::Twnd_kq_Splash(int AMonitor)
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
    // Without a window handle there is nothing to restyle or centre.
    if (!Handle()) return;
    SetWindowLongPtrW(Handle(), GWL_STYLE, WS_POPUP | WS_BORDER | WS_CLIPCHILDREN);
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    SetLayeredWindowAttributes(Handle(), 0, 200, LWA_ALPHA);
    // SWP_FRAMECHANGED makes the replaced styles take effect; the alpha of 200 out of 255 leaves
    // the splash slightly see-through.
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    const auto monitors = Monitors();
    CenterToMonitor(AMonitor >= 0 && AMonitor < static_cast<int>(monitors.size()) ? AMonitor
                                                                                  : PrimaryMonitor(monitors));
}

} // namespace vantora
