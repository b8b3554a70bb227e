#include "core/windows/WindowHierarchy.h"
#include <algorithm>
#include <unordered_map>

namespace vantora {

namespace {

struct THierarchyWork {
    std::vector<std::int32_t> Parent, FirstChild, NextSibling, Position, Stack;
    std::vector<TWindowTreeEntry> Result;

    explicit THierarchyWork(std::size_t ACount)
        : Parent(ACount, -1), FirstChild(ACount, -1), NextSibling(ACount, -1), Position(ACount, -1) {
        Result.reserve(ACount);
    }

    bool Placed(std::int32_t ANode) const { return Position[static_cast<size_t>(ANode)] >= 0; }

    // Depth first from ARoot, each node followed by its subtree, children in their linked order.
    void PlaceFrom(std::int32_t ARoot) {
        Stack.push_back(ARoot);
        while (!Stack.empty()) {
            const std::int32_t node = Stack.back();
            Stack.pop_back();
            if (Placed(node)) continue; // the cut window of a ring, met again as its parent's child
            const std::int32_t parent = node == ARoot ? -1 : Parent[static_cast<size_t>(node)];
            Position[static_cast<size_t>(node)] = static_cast<std::int32_t>(Result.size());
            Result.push_back(
                {static_cast<std::uint32_t>(node), parent < 0 ? -1 : Position[static_cast<size_t>(parent)]});
            const std::size_t first = Stack.size();
            for (std::int32_t c = FirstChild[static_cast<size_t>(node)]; c >= 0;
                 c = NextSibling[static_cast<size_t>(c)])
                Stack.push_back(c);
            std::reverse(Stack.begin() + static_cast<std::ptrdiff_t>(first), Stack.end());
        }
    }

    // A window not reached from the top level hangs, through its ancestors, off a ring: the first ring
    // window met going up becomes the top of the whole group.
    std::int32_t RingWindowAbove(std::int32_t ANode, std::vector<std::int32_t>& ASeenInWalk,
                                 std::int32_t AWalk) {
        std::int32_t node = ANode;
        while (ASeenInWalk[static_cast<size_t>(node)] != AWalk) {
            ASeenInWalk[static_cast<size_t>(node)] = AWalk;
            node = Parent[static_cast<size_t>(node)];
        }
        return node;
    }
};

} // namespace

std::vector<TWindowTreeEntry> BuildWindowHierarchy(const std::vector<TWindowRecord>& AList) {
    const auto count = static_cast<std::int32_t>(AList.size());
    std::unordered_map<NativeUInt, std::int32_t> byHandle;
    byHandle.reserve(AList.size());
    // The first window listed with a handle is the one a search from the first node finds.
    for (std::int32_t i = count - 1; i >= 0; --i)
        byHandle[AList[static_cast<size_t>(i)].Handle] = i;

    THierarchyWork work(AList.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const auto found = byHandle.find(static_cast<NativeUInt>(AList[static_cast<size_t>(i)].ParentWin));
        if (found == byHandle.end() || found->second == i) continue;
        const auto p = static_cast<size_t>(found->second);
        work.Parent[static_cast<size_t>(i)] = found->second;
        // Pushed in front: the latest window listed becomes the first child.
        work.NextSibling[static_cast<size_t>(i)] = work.FirstChild[p];
        work.FirstChild[p] = i;
    }
    for (std::int32_t i = 0; i < count; ++i)
        if (work.Parent[static_cast<size_t>(i)] < 0) work.PlaceFrom(i);
    if (work.Result.size() < AList.size()) {
        std::vector<std::int32_t> seen(AList.size(), -1);
        for (std::int32_t i = 0; i < count; ++i)
            if (!work.Placed(i)) work.PlaceFrom(work.RingWindowAbove(i, seen, i));
    }
    return std::move(work.Result);
}

} // namespace vantora
