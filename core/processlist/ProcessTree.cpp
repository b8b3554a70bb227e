/*
 * Turns the filtered records into the rows of the process list, either flat in list order or as a
 * tree in depth-first order. A tree build maps ids to shown records and finds each record's
 * parent. It then cuts any parent circles so every chain ends at a root, groups children in list
 * order and walks from the roots with a stack. Each output node holds a record index and the
 * output position of its parent row, or -1.
 */
#include "core/processlist/ProcessTree.h"
#include <unordered_map>

namespace vantora {

namespace {

constexpr std::int32_t kTop = -1;

// The record index of the parent of record AIndex, or kTop.
std::int32_t ParentOf(std::span<const TProcessRecord> ARecords,
                      const std::unordered_map<std::uint32_t, std::uint32_t>& AByPid, std::size_t AIndex) {
    const TProcessRecord& r = ARecords[AIndex];
    // Ids 0 to 4, and records naming themselves as their parent, are always roots.
    if (r.PID <= 4 || r.ParentPID == r.PID) return kTop;
    const auto it = AByPid.find(r.ParentPID);
    if (it == AByPid.end() || it->second == AIndex) return kTop;
    const TProcessRecord& p = ARecords[it->second];
    // A candidate created after the child is not taken as its parent; the check is skipped when
    // either time is 0 or less.
    if (p.CreationTime > 0 && r.CreationTime > 0 && p.CreationTime > r.CreationTime) return kTop;
    return static_cast<std::int32_t>(it->second);
}

} // namespace

std::vector<TProcessTreeNode> BuildProcessTree(std::span<const TProcessRecord> ARecords,
                                               std::span<const std::uint8_t> APasses, bool ATreeView) {
    const std::size_t n = ARecords.size();
    // Indexes beyond the end of APasses count as hidden.
    auto shown = [&](std::size_t i) { return i < APasses.size() && APasses[i]; };
    std::vector<TProcessTreeNode> out;
    if (!ATreeView) {
        for (std::size_t i = 0; i < n; ++i)
            if (shown(i)) out.push_back({static_cast<std::uint32_t>(i), kTop});
        return out;
    }

    // The first shown record of every id.
    std::unordered_map<std::uint32_t, std::uint32_t> byPid;
    byPid.reserve(n);
    // emplace keeps the first shown record of a repeated id; hidden records never enter the map,
    // so their children become roots.
    for (std::size_t i = 0; i < n; ++i)
        if (shown(i)) byPid.emplace(ARecords[i].PID, static_cast<std::uint32_t>(i));
    std::vector<std::int32_t> parent(n, kTop);
    for (std::size_t i = 0; i < n; ++i)
        if (shown(i)) parent[i] = ParentOf(ARecords, byPid, i);

    // Cut circles: walk up from every record; meeting a record of the walk in progress closes a circle.
    enum : std::uint8_t { sNew, sWalking, sDone };
    std::vector<std::uint8_t> state(n, sNew);
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < n; ++i) {
        path.clear();
        std::size_t at = i;
        while (state[at] == sNew) {
            state[at] = sWalking;
            path.push_back(at);
            const std::int32_t up = parent[at];
            if (up == kTop) break;
            if (state[static_cast<std::size_t>(up)] == sWalking) {
                // E.g. A's parent is B and B's parent is A: the walk from A meets A again, so B
                // loses its parent and becomes a root with A below it.
                parent[at] = kTop;
                break;
            }
            at = static_cast<std::size_t>(up);
        }
        for (std::size_t p : path)
            state[p] = sDone;
    }

    // Children in list order, then the entries depth first.
    std::vector<std::vector<std::uint32_t>> children(n);
    std::vector<std::uint32_t> roots;
    for (std::size_t i = 0; i < n; ++i) {
        if (!shown(i)) continue;
        (parent[i] == kTop ? roots : children[static_cast<std::size_t>(parent[i])])
            .push_back(static_cast<std::uint32_t>(i));
    }
    out.reserve(byPid.size());
    struct TFrame {
        std::uint32_t Index;
        std::int32_t ParentEntry;
    };
    std::vector<TFrame> stack;
    // Pushed in reverse so the first root in list order is popped first; children are pushed the
    // same way.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back({*it, kTop});
    while (!stack.empty()) {
        const TFrame f = stack.back();
        stack.pop_back();
        // The node's own output position becomes the ParentEntry of its children, which always
        // come after it.
        const auto entry = static_cast<std::int32_t>(out.size());
        out.push_back({f.Index, f.ParentEntry});
        const auto& kids = children[f.Index];
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back({*it, entry});
    }
    return out;
}

} // namespace vantora
