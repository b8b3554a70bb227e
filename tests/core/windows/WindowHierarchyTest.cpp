#include "core/windows/WindowHierarchy.h"
#include <gtest/gtest.h>
#include <string>

using namespace vantora;

namespace {

// Windows given as (handle, parent handle); the tree comes back as "handle<parent handle" per row, in tree
// order, 0 for a top-level row.
std::vector<TWindowRecord>
HierarchyWindows(std::initializer_list<std::pair<NativeUInt, NativeInt>> AWindows) {
    std::vector<TWindowRecord> list;
    for (const auto& [handle, parent] : AWindows) {
        TWindowRecord r;
        r.Handle = handle;
        r.ParentWin = parent;
        list.push_back(r);
    }
    return list;
}

std::string HierarchyRows(const std::vector<TWindowRecord>& AList) {
    const auto tree = BuildWindowHierarchy(AList);
    std::string rows;
    for (const TWindowTreeEntry& e : tree) {
        const NativeUInt parent = e.Parent < 0 ? 0 : AList[tree[static_cast<size_t>(e.Parent)].Index].Handle;
        rows += std::to_string(AList[e.Index].Handle) + "<" + std::to_string(parent) + " ";
    }
    return rows;
}

} // namespace

TEST(WindowHierarchy, ChildrenGoUnderTheirListedParentNewestFirstAndOthersStayOnTop) {
    // 10 and 20 are top-level; 11 and 12 are children of 10, 13 a grandchild; 30's parent 99 belongs to
    // another process and is not listed: it stays on top. A child listed before its parent still goes under
    // it.
    const auto list = HierarchyWindows({{13, 11}, {10, 0}, {11, 10}, {20, 0}, {12, 10}, {30, 99}});
    EXPECT_EQ(HierarchyRows(list), "10<0 12<10 11<10 13<11 20<0 30<0 ");
}

TEST(WindowHierarchy, EveryWindowAppearsOnceEvenInAParentRing) {
    // 2 and 3 name each other as parent (a listing taken during a re-parenting), 4 hangs off the ring, 5 is
    // its own parent.
    const auto list = HierarchyWindows({{1, 0}, {4, 3}, {2, 3}, {3, 2}, {5, 5}});
    const auto tree = BuildWindowHierarchy(list);
    ASSERT_EQ(tree.size(), list.size());
    std::vector<int> seen(list.size(), 0);
    for (std::size_t row = 0; row < tree.size(); ++row) {
        ++seen[tree[row].Index];
        EXPECT_LT(tree[row].Parent, static_cast<std::int32_t>(row)) << "a parent comes before its child";
    }
    EXPECT_EQ(seen, std::vector<int>(list.size(), 1));
    // The ring is cut where the walk up from 4, the first window left over, meets it again: at 3.
    EXPECT_EQ(HierarchyRows(list), "1<0 5<0 3<0 2<3 4<3 ");
}

TEST(WindowHierarchy, FiveThousandWindowsDeepAndWideKeepTheirParents) {
    // A chain 1,000 deep (a recursive builder would run out of stack) and 4,000 children of one window.
    std::vector<TWindowRecord> list;
    for (NativeUInt h = 1; h <= 5000; ++h) {
        TWindowRecord r;
        r.Handle = h * 4;
        r.ParentWin = h == 1 ? 0 : static_cast<NativeInt>(h <= 1000 ? (h - 1) * 4 : 4);
        list.push_back(r);
    }
    const auto tree = BuildWindowHierarchy(list);
    ASSERT_EQ(tree.size(), 5000u);
    for (const TWindowTreeEntry& e : tree) {
        const NativeInt parent =
            e.Parent < 0 ? 0 : static_cast<NativeInt>(list[tree[static_cast<size_t>(e.Parent)].Index].Handle);
        EXPECT_EQ(parent, list[e.Index].ParentWin);
    }
}
