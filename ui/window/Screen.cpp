/*
 * Queries monitors, the virtual desktop and pixel densities through the Win32 monitor API, with
 * shcore.dll and user32.dll DPI functions bound at run time. Each DPI query falls back to the
 * screen DC's LOGPIXELSY, or 96, when a function or value is missing. DisplayKeyOf builds the
 * configuration key that layouts are stored under, either from the real screens or from a source
 * installed with SetDisplayKeySource, and ResolutionKey turns it into text.
 */
#include "ui/window/Screen.h"
#include "platform/base/SystemLibrary.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

namespace {

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

TRectI ToRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// EnumDisplayMonitors callback. A monitor whose info cannot be read is skipped rather than ending
// the enumeration, because it always returns TRUE.
BOOL CALLBACK CollectMonitor(HMONITOR mon, HDC, LPRECT, LPARAM data) {
    auto* list = reinterpret_cast<std::vector<TMonitorInfo>*>(data);
    MONITORINFO mi{sizeof mi};
    if (GetMonitorInfoW(mon, &mi))
        list->push_back({mon, ToRect(mi.rcMonitor), ToRect(mi.rcWork), MonitorDpi(mon),
                         (mi.dwFlags & MONITORINFOF_PRIMARY) != 0});
    return TRUE;
}

} // namespace

std::vector<TMonitorInfo> Monitors() {
    std::vector<TMonitorInfo> list;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

// The virtual screen origin can be negative. A monitor placed left of the primary gives x = -1920,
// and with width 3840 Right becomes 1920.
TRectI VirtualDesktop() {
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

int MonitorIndexOf(HWND AWnd) {
    HMONITOR mon = MonitorFromWindow(AWnd, MONITOR_DEFAULTTONEAREST);
    auto list = Monitors();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Handle == mon) return static_cast<int>(i);
    // Returned when the nearest monitor is missing from a fresh enumeration, for example when it
    // was skipped by CollectMonitor.
    return -1;
}

TMonitorInfo MonitorOf(HWND AWnd) {
    HMONITOR mon = AWnd ? MonitorFromWindow(AWnd, MONITOR_DEFAULTTONEAREST)
                        : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO mi{sizeof mi};
    // Fallback when the monitor cannot be queried: the primary screen's size, used as both bounds
    // and work area at system DPI.
    if (!GetMonitorInfoW(mon, &mi)) {
        TRectI all{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return {mon, all, all, SystemDpi(), true};
    }
    return {mon, ToRect(mi.rcMonitor), ToRect(mi.rcWork), MonitorDpi(mon),
            (mi.dwFlags & MONITORINFOF_PRIMARY) != 0};
}

int MonitorDpi(HMONITOR AMonitor) {
    // The function is bound once per process, on the first call. Without shcore.dll it stays null
    // and every call uses the system DPI.
    static const auto fn = BindSystemFunction<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    // The vertical effective DPI is returned, and a zero result is treated as a failure.
    if (fn && AMonitor && SUCCEEDED(fn(AMonitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && y)
        return static_cast<int>(y);
    return SystemDpi();
}

int WindowDpi(HWND AWnd) {
    static const auto fn = BindSystemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    if (fn && AWnd)
        if (UINT dpi = fn(AWnd)) return static_cast<int>(dpi);
    return SystemDpi();
}

int SystemDpi() {
    TWindowDC dc(nullptr);
    // 96 is used when no screen DC is available or it reports a non-positive density.
    int dpi = dc ? GetDeviceCaps(dc.Get(), LOGPIXELSY) : 96;
    return dpi > 0 ? dpi : 96;
}

namespace {

std::function<TDisplayKey(HWND)>& DisplayKeySource() {
    static std::function<TDisplayKey(HWND)> source;
    return source;
}

} // namespace

TDisplayKey DisplayKeyOf(HWND AWnd) {
    // An installed source replaces the whole computation, including the window's monitor.
    if (auto& source = DisplayKeySource()) return source(AWnd);
    const TRectI d = VirtualDesktop();
    // A window that lies on no monitor, or no window at all, gets the system DPI rather than a
    // nearest monitor's.
    HMONITOR mon = AWnd ? MonitorFromWindow(AWnd, MONITOR_DEFAULTTONULL) : nullptr;
    return {d.Width(), d.Height(), mon ? MonitorDpi(mon) : SystemDpi()};
}

std::wstring ResolutionKey(HWND AWnd) {
    const TDisplayKey k = DisplayKeyOf(AWnd);
    // For example, a 3840 by 1080 desktop at 120 DPI gives "3840x1080x120".
    return std::to_wstring(k.Width) + L"x" + std::to_wstring(k.Height) + L"x" + std::to_wstring(k.Dpi);
}

void SetDisplayKeySource(std::function<TDisplayKey(HWND)> ASource) {
    DisplayKeySource() = std::move(ASource);
}

} // namespace vantora
