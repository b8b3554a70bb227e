#pragma once
// The monitors of the desktop as the desktop explorer's monitor tree and the monitor layout view show them:
// the facts of one monitor, the texts of its rows and labels, and where its panel goes in the layout view.
#include "core/system/SystemInventory.h"
#include "core/windows/WindowRecord.h"
#include <string>
#include <vector>

namespace vantora {

struct TMonitorFacts {
    int Number = 0;        // 0-based, in the system's enumeration order
    std::wstring DeviceId; // "\\.\DISPLAY1"
    std::wstring DeviceDescription;
    std::wstring Model;
    std::wstring RegistryKey;
    std::wstring EdidName;         // empty when the EDID gives none
    int WidthCm = 0, HeightCm = 0; // screen size from the EDID; 0 when unknown
    TWindowRect Bounds;
    TWindowRect WorkArea;
    int Dpi = 96;
    double DiagonalInches = 0;
    bool Primary = false;
};

// Fills each monitor's EDID name, screen size and diagonal from the inventory's monitor list. Both lists come
// from the system's monitor enumeration, so the entry at the same place is that monitor's when its size
// agrees (an entry without a size is taken as it is); otherwise the first unused entry of the same size and
// the same primary flag. A monitor without a matching entry keeps what it had.
void ApplyMonitorEdids(std::vector<TMonitorFacts>& AMonitors, const std::vector<TSIMonitor>& AEdids);

// The monitor tree's row for a monitor: "%d: %s %1.1f\"" (number, name, diagonal) when the EDID gives a
// screen width, else "%d: %s"; the name is the EDID name, or the model when that is empty.
std::wstring MonitorRowCaption(const TMonitorFacts& AMonitor);
// "%d x %d -  %d dpi" (bounds width and height, DPI; two blanks after the hyphen).
std::wstring MonitorRowValue(const TMonitorFacts& AMonitor);
// "%d x %d" of a rectangle's size.
std::wstring SizeText(const TWindowRect& ARect);

// The layout view's scale: screen pixels per layout pixel, 672 / DPI of the monitor holding the view.
double MonitorLayoutDivisor(int ADpi);
// The panel of each monitor in layout coordinates, in list order. Monitors left of or above the primary
// one (negative coordinates) are shifted so that the leftmost and topmost edges start at 0; every panel
// keeps a 3-pixel margin.
std::vector<TWindowRect> MonitorLayoutPanels(const std::vector<TMonitorFacts>& AMonitors, double ADivisor);
// The labels of a monitor's panel: at the top "%s\r\n%s\r\n(%d x %d) cm - %1.1f\"" (device id,
// description, screen size, diagonal); at the bottom "%s\r\n(%d x %d) px - %d dpi\r\n%s" (EDID name or
// model, bounds size, DPI, the registry key from its 40th character on without a trailing backslash).
std::wstring MonitorPanelTopText(const TMonitorFacts& AMonitor);
std::wstring MonitorPanelBottomText(const TMonitorFacts& AMonitor);

} // namespace vantora
