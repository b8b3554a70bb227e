#pragma once
// The facts of the desktop's monitors that the desktop explorer and the monitor layout view show, read from
// the system's monitor and display-device lists. What those lists lack (the EDID's name and screen size)
// stays empty.
#include <vector>
#include "core/windows/MonitorLayout.h"

namespace vantora {

std::vector<TMonitorFacts> ReadMonitorFacts();

} // namespace vantora
