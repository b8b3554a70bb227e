#pragma once
// The descendants of a process in a list of processes, whatever order the list has.
#include "core/text/DateTime.h"
#include <cstdint>
#include <span>
#include <vector>

namespace vantora {

struct TProcessLink {
    std::uint32_t PID = 0;
    std::uint32_t ParentPID = 0;
    TDateTime CreationTime = 0; // 0 when unknown
};

// The ids of every descendant of ARoot: its children in list order, then their children, and so on, so that
// every process comes after its parent and the reversed list ends processes before their parents. A
// process is a child only when it was not created before its parent: a parent id that was reused by a later
// process does not make the later one an ancestor. Each process appears once, also in a cycle of reused ids.
std::vector<std::uint32_t> CollectDescendants(std::span<const TProcessLink> ALinks, std::uint32_t ARoot);

} // namespace vantora
