#pragma once
// The inventory's drives: the physical fixed disks with their bus, USB version and health figures, and the
// CD-ROM, DVD and tape drives. Empty lists when the system offers none or lets none be queried.
#include <vector>
#include "core/system/SystemInventory.h"

namespace vantora {

// Each disk's SMART or NVMe health read runs on a thread of its own and is given at most this long: a
// drive that does not answer leaves its temperature and power-on hours empty.
inline constexpr unsigned kDiskHealthLimitMs = 1500;

std::vector<TSIDisk> FixedDisks();
std::vector<TSIMediaDrive> MediaDrives();

} // namespace vantora
