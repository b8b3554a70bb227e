#pragma once
// The inventory's drives: the physical fixed disks with their bus, USB version and health figures, and the
// CD-ROM, DVD and tape drives. Empty lists when the system offers none or lets none be queried.
#include <vector>
#include "core/system/SystemInventory.h"

namespace vantora {

// The disks' SMART or NVMe health reads run on a thread of their own and are given at most this long
// together: a drive that does not answer leaves the temperatures and power-on hours empty.
inline constexpr unsigned kDiskHealthLimitMs = 1500;

std::vector<TSIDisk> FixedDisks();
std::vector<TSIMediaDrive> MediaDrives();

} // namespace vantora
