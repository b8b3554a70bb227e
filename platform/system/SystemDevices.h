#pragma once
// The inventory's device lists: display adapters, monitors with their EDID and the first sound device (the
// drives are in SystemDisks.h). Empty lists when the system offers none (a virtual display, disks whose
// properties cannot be queried).
#include <string>
#include <vector>
#include "core/system/SystemInventory.h"

namespace vantora {

std::vector<TSIDisplayAdapter> DisplayAdapters();
std::vector<TSIMonitor> DisplayMonitors();
std::wstring FirstSoundCard();

} // namespace vantora
