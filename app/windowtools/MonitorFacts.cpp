/*
 * Builds one TMonitorFacts per monitor, numbered by its position in Monitors() and filled with its
 * bounds, work area, DPI and primary flag. It then adds the device name, the adapter's
 * description, the monitor's model and its registry key from the display-device enumeration.
 */
#include "app/windowtools/MonitorFacts.h"
#include <windows.h>
#include "ui/window/Screen.h"

namespace vantora {

std::vector<TMonitorFacts> ReadMonitorFacts() {
    std::vector<TMonitorFacts> facts;
    const std::vector<TMonitorInfo> monitors = Monitors();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const TMonitorInfo& m = monitors[i];
        TMonitorFacts f;
        f.Number = static_cast<int>(i);
        f.Bounds = {m.Bounds.Left, m.Bounds.Top, m.Bounds.Right, m.Bounds.Bottom};
        f.WorkArea = {m.WorkArea.Left, m.WorkArea.Top, m.WorkArea.Right, m.WorkArea.Bottom};
        f.Dpi = m.Dpi;
        f.Primary = m.Primary;
        MONITORINFOEXW info{};
        info.cbSize = sizeof(info);
        // When GetMonitorInfoW fails, DeviceId, DeviceDescription, Model and RegistryKey all stay
        // empty, and the monitor is still listed.
        if (GetMonitorInfoW(m.Handle, &info)) {
            f.DeviceId = info.szDevice;
            DISPLAY_DEVICEW adapter{};
            adapter.cb = sizeof(adapter);
            // The adapter list is scanned until an adapter's DeviceName equals the monitor's
            // device name. If none matches, DeviceDescription stays empty.
            for (DWORD a = 0; EnumDisplayDevicesW(nullptr, a, &adapter, 0); ++a)
                if (f.DeviceId == adapter.DeviceName) {
                    f.DeviceDescription = adapter.DeviceString;
                    break;
                }
            DISPLAY_DEVICEW monitor{};
            monitor.cb = sizeof(monitor);
            // Passing the adapter's device name enumerates the monitors attached to it. Only the
            // first of them (index 0) is read.
            if (EnumDisplayDevicesW(info.szDevice, 0, &monitor, 0)) {
                f.Model = monitor.DeviceString;
                f.RegistryKey = monitor.DeviceKey;
            }
        }
        facts.push_back(std::move(f));
    }
    return facts;
}

} // namespace vantora
