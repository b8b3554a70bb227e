#pragma once
#include <string>

namespace vantora {

enum TDpiAwareness {
    dpiUnavailable,
    dpiUnaware,
    dpiSystem,
    dpiPerMonitor,
    dpiPerMonitorV2,
    dpiUnawareGDIScaled,
};

// "Unavailable", "Unaware", "System", "Per-Monitor", "Per-Monitor (v2)", "GDI Scaled" for 0..5; any other
// value gives an empty text.
std::wstring DpiAwarenessName(int AValue);

} // namespace vantora
