#pragma once
// The shape of the process list: which records are shown and under which parent. In tree view a process is
// placed under the record of its parent wherever that record stands in the list; in list view, and for the
// idle and kernel processes (ids up to 4), every record is at the top level.
#include "core/process/ProcessRecord.h"
#include <cstdint>
#include <span>
#include <vector>

namespace vantora {

struct TProcessTreeNode {
    std::uint32_t Index = 0;  // into the record list
    std::int32_t Parent = -1; // position of the parent's entry in the result, -1 at the top level
};

// The entries of the shown records (APasses[i] true), parents before their children, siblings in list
// order, so that adding them in order builds the tree. A record is the parent of another when it is shown,
// its id is the other's ParentPID, it is not the record itself and, when both creation times are known, it
// was not created after the other (a reused id names a newer process, not the parent). A chain of parents
// that runs in a circle is cut where it closes.
std::vector<TProcessTreeNode> BuildProcessTree(std::span<const TProcessRecord> ARecords,
                                               std::span<const std::uint8_t> APasses, bool ATreeView);

} // namespace vantora
