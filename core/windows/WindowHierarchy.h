#pragma once
// The window explorer's tree of one process's windows by parenthood, worked out in one linear pass: a
// window goes under the listed window whose handle is its parent; a window whose parent is not listed (a
// top-level window, or one whose parent belongs to another process) stays at the top level. Siblings come
// in the reverse of list order, as when each window is moved to be its parent's first child.
#include "core/windows/WindowRecord.h"
#include <cstdint>
#include <vector>

namespace vantora {

struct TWindowTreeEntry {
    std::uint32_t Index; // into the window list
    std::int32_t Parent; // position in the result of the parent's entry; -1 at the top level
};

// Parents come before their children (tree order), so the nodes can be added in one sweep. Every window of
// the list appears once; a ring of windows that name each other as parent (a listing taken while windows
// were re-parented) is cut at one of its windows, which goes to the top level.
std::vector<TWindowTreeEntry> BuildWindowHierarchy(const std::vector<TWindowRecord>& AList);

} // namespace vantora
