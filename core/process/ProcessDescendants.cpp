/*
 * Walks the list breadth-first, whatever its order. Each round scans the whole list for unmarked
 * entries whose parent was found in the previous round. Marking entries as they are taken means
 * each one is taken at most once.
 */
#include "core/process/ProcessDescendants.h"
#include <algorithm>

namespace vantora {

std::vector<std::uint32_t> CollectDescendants(std::span<const TProcessLink> ALinks, std::uint32_t ARoot) {
    std::vector<bool> taken(ALinks.size(), false);
    // When ARoot is not in the list, its children are still found by parent id; creation time 0
    // lets any child pass the time check.
    TProcessLink root{ARoot, ARoot, 0};
    for (std::size_t i = 0; i < ALinks.size(); ++i)
        if (ALinks[i].PID == ARoot) {
            root = ALinks[i];
            // Marking the root keeps its own id out of the result, even when a cycle of reused ids
            // leads back to it.
            taken[i] = true;
            break;
        }
    auto isChild = [](const TProcessLink& child, const TProcessLink& parent) {
        // Excluding equal ids stops an entry that names itself as parent, such as PID 0 with
        // parent 0, from being its own child.
        return child.ParentPID == parent.PID && child.PID != parent.PID &&
               (parent.CreationTime == 0 || child.CreationTime == 0 ||
                child.CreationTime >= parent.CreationTime);
    };
    std::vector<std::uint32_t> result;
    std::vector<TProcessLink> parents{root};
    while (!parents.empty()) {
        std::vector<TProcessLink> next;
        for (std::size_t i = 0; i < ALinks.size(); ++i) {
            if (taken[i]) continue;
            const bool child = std::any_of(parents.begin(), parents.end(),
                                           [&](const TProcessLink& p) { return isChild(ALinks[i], p); });
            if (!child) continue;
            taken[i] = true;
            result.push_back(ALinks[i].PID);
            next.push_back(ALinks[i]);
        }
        // The walk ends after a round that finds no child; each round takes at least one entry, so
        // it runs at most ALinks.size() + 1 times.
        parents = std::move(next);
    }
    return result;
}

} // namespace vantora
