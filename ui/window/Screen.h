#pragma once
// The monitors, their work areas and pixel densities, in the system's enumeration order (monitor numbers
// in layouts and captions are indexes into it).
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "core/controls/DockLayout.h"

namespace vantora {

struct TMonitorInfo {
    HMONITOR Handle = nullptr;
    TRectI Bounds;
    TRectI WorkArea;
    int Dpi = 96;
    bool Primary = false;
};

std::vector<TMonitorInfo> Monitors();
// The bounding rectangle of all monitors.
TRectI VirtualDesktop();
// The index of the monitor that holds most of the window (the nearest one), or -1.
int MonitorIndexOf(HWND AWnd);
// The monitor nearest to the window (the primary one when AWnd is nullptr).
TMonitorInfo MonitorOf(HWND AWnd);
// Pixels per inch of a monitor, of a window, and of the system.
int MonitorDpi(HMONITOR AMonitor);
int WindowDpi(HWND AWnd);
int SystemDpi();

// The screen configuration that layouts are kept per: the virtual desktop's size and the pixels per inch of
// the monitor that holds a window.
struct TDisplayKey {
    int Width = 0, Height = 0, Dpi = 96;
};
TDisplayKey DisplayKeyOf(HWND AWnd);
// "%dx%dx%d" of DisplayKeyOf.
std::wstring ResolutionKey(HWND AWnd);
// Replaces where the configuration comes from (tests simulate other screens); empty: the real one.
void SetDisplayKeySource(std::function<TDisplayKey(HWND)> ASource);

} // namespace vantora
