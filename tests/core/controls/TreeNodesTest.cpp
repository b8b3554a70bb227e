#include "core/controls/TreeNodes.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// A process-like forest: value v has parent (v - 1) / 4 for v > 0 within each of ten top-level trees of
// 500 nodes, so that branches go several levels deep. Keys are the values plus a constant, as a window's
// own key (PID and creation time) would differ from the record index.
void Build(TTreeNodes& ATree, int ACount = 5000) {
    std::vector<int> nodeOf(static_cast<size_t>(ACount), kNoNode);
    for (int v = 0; v < ACount; ++v) {
        const int local = v % 500;
        const int parent = local == 0 ? kNoNode : nodeOf[static_cast<size_t>(v - local + (local - 1) / 4)];
        nodeOf[static_cast<size_t>(v)] = ATree.Add(parent, static_cast<std::uint32_t>(v));
    }
}

std::uint64_t Key(std::uint32_t v) {
    return 1000000ull + v;
}

int NodeOfValue(const TTreeNodes& t, std::uint32_t v) {
    for (int i = 0; i < t.Count(); ++i)
        if (t.Value(i) == v) return i;
    return kNoNode;
}

} // namespace

TEST(TreeNodes, RowsFollowExpansionAndHiding) {
    TTreeNodes t;
    const int a = t.Add(kNoNode, 10);
    const int a1 = t.Add(a, 11);
    const int a11 = t.Add(a1, 12);
    const int b = t.Add(kNoNode, 20);
    EXPECT_EQ(t.RowCount(), 4);
    EXPECT_EQ(t.RowOf(a11), 2);
    EXPECT_EQ(t.Level(a11), 2);

    t.SetExpanded(a1, false);
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.RowOf(a11), -1);
    EXPECT_EQ(t.NodeAt(2), b);

    // A hidden node hides its whole branch, and its parent loses the expand button.
    t.SetExpanded(a1, true);
    t.SetHidden(a1, true);
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_FALSE(t.HasVisibleChildren(a));
    EXPECT_EQ(t.RowOf(a11), -1);
    t.SetHidden(b, true);
    EXPECT_EQ(t.RowCount(), 1);
    t.SetHidden(b, false);
    EXPECT_FALSE(t.HasNextVisibleSibling(b));
    EXPECT_TRUE(t.HasNextVisibleSibling(a));
}

TEST(TreeNodes, RebuildKeepsFocusExpansionSelectionAndScroll) {
    TTreeNodes t;
    t.SetPageRows(30);
    Build(t);
    // Collapse a few branches, focus a node deep inside and scroll so that it is on screen.
    t.SetExpanded(NodeOfValue(t, 1), false);
    t.SetExpanded(NodeOfValue(t, 2502), false);
    const int focus = NodeOfValue(t, 3777);
    t.SetFocused(focus);
    t.SetSelected(focus, true);
    t.SetChecked(NodeOfValue(t, 12), true);
    t.ScrollIntoView(t.RowOf(focus), true);
    const int top = t.TopRow();
    const int rowsBefore = t.RowCount();
    ASSERT_GT(top, 1000);

    // The new nodes come in another order (reversed), so indexes change but keys do not.
    t.BeginRebuild(Key);
    std::vector<int> nodeOf(5000, kNoNode);
    for (int v = 0; v < 5000; ++v) {
        const int local = v % 500;
        nodeOf[static_cast<size_t>(v)] =
            t.Add(local == 0 ? kNoNode : nodeOf[static_cast<size_t>(v - local + (local - 1) / 4)],
                  static_cast<std::uint32_t>(v));
    }
    t.EndRebuild();
    t.Sort([&](int a, int b) { return t.Value(a) < t.Value(b) ? -1 : t.Value(a) > t.Value(b); }, false);
    t.RestoreScroll();

    EXPECT_EQ(t.Value(t.Focused()), 3777u);
    EXPECT_TRUE(t.Selected(t.Focused()));
    EXPECT_EQ(t.SelectedNodes().size(), 1u);
    EXPECT_TRUE(t.Checked(NodeOfValue(t, 12)));
    EXPECT_FALSE(t.Expanded(NodeOfValue(t, 1)));
    EXPECT_FALSE(t.Expanded(NodeOfValue(t, 2502)));
    EXPECT_TRUE(t.Expanded(NodeOfValue(t, 2)));
    EXPECT_EQ(t.RowCount(), rowsBefore);
    EXPECT_EQ(t.TopRow(), top);

    // Rows added above the focused row: it stays where it was on screen.
    const int offset = t.RowOf(t.Focused()) - t.TopRow();
    t.BeginRebuild(Key);
    t.Add(kNoNode, 9000);
    t.Add(kNoNode, 9001);
    Build(t);
    t.EndRebuild();
    t.RestoreScroll();
    EXPECT_EQ(t.RowOf(t.Focused()) - t.TopRow(), offset);

    // The focused record is gone: no focus, and the top row is kept within range.
    t.BeginRebuild(Key);
    Build(t, 100);
    t.EndRebuild();
    t.RestoreScroll();
    EXPECT_EQ(t.Focused(), kNoNode);
    EXPECT_EQ(t.TopRow(), t.RowCount() - t.PageRows());
}

TEST(TreeNodes, SortsSiblingsStablyBothWays) {
    TTreeNodes t;
    const int p = t.Add(kNoNode, 5);
    t.Add(p, 3);
    t.Add(p, 1);
    t.Add(p, 2);
    t.Add(kNoNode, 1);
    // Compare by value / 2, so 2 and 3 tie and keep their order.
    auto cmp = [&](int a, int b) {
        return static_cast<int>(t.Value(a) / 2) - static_cast<int>(t.Value(b) / 2);
    };
    auto rows = [&] {
        std::vector<std::uint32_t> r;
        for (int i = 0; i < t.RowCount(); ++i)
            r.push_back(t.Value(t.NodeAt(i)));
        return r;
    };
    t.Sort(cmp, false);
    EXPECT_EQ(rows(), (std::vector<std::uint32_t>{1, 5, 1, 3, 2}));
    t.Sort(cmp, true);
    EXPECT_EQ(rows(), (std::vector<std::uint32_t>{5, 3, 2, 1, 1}));
}

TEST(TreeNodes, SelectAllTakesRowsAndNodesInOrderTakeCollapsedBranches) {
    // a (collapsed) > a1 > a11; b (hidden) > b1; c > c1 (hidden); d; sorted by descending value.
    TTreeNodes t;
    const int a = t.Add(kNoNode, 1), a1 = t.Add(a, 2), a11 = t.Add(a1, 3);
    const int b = t.Add(kNoNode, 4), b1 = t.Add(b, 5);
    const int c = t.Add(kNoNode, 6), c1 = t.Add(c, 7);
    const int d = t.Add(kNoNode, 8);
    t.SetExpanded(a, false);
    t.SetHidden(b, true);
    t.SetHidden(c1, true);
    t.Sort([&](int x, int y) { return static_cast<int>(t.Value(x)) - static_cast<int>(t.Value(y)); }, true);

    // What an export writes: hidden branches left out, collapsed ones in, in the sorted order.
    EXPECT_EQ(t.NodesInOrder(), (std::vector<int>{d, c, a, a1, a11}));

    // Select all marks the rows only; the selection reads back in row order.
    t.SelectAllRows();
    EXPECT_EQ(t.SelectedNodes(), (std::vector<int>{d, c, a}));
    for (int n : {a1, a11, b, b1, c1})
        EXPECT_FALSE(t.Selected(n)) << n;
    t.SetExpanded(a, true);
    EXPECT_EQ(t.SelectedNodes(), (std::vector<int>{d, c, a}));
}

TEST(TreeNodes, IncrementalSearchWrapsAndIgnoresCase) {
    TTreeNodes t;
    const std::vector<std::wstring> names{L"svchost.exe", L"System", L"smss.exe", L"Explorer.EXE",
                                          L"SVCHOST.exe"};
    for (size_t i = 0; i < names.size(); ++i)
        t.Add(kNoNode, static_cast<std::uint32_t>(i));
    auto text = [&](int n) { return names[t.Value(n)]; };
    struct {
        int Start;
        const wchar_t* Prefix;
        int Row;
    } cases[] = {{0, L"SVC", 0},    {1, L"svc", 4}, {4, L"s", 4}, {0, L"explorer.", 3}, {0, L"sys", 1},
                 {2, L"System", 1}, {0, L"x", -1},  {0, L"", -1}, {9, L"smss", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(t.FindPrefix(c.Start, c.Prefix, text), c.Row) << c.Prefix;
    t.SetHidden(0, true);
    EXPECT_EQ(t.FindPrefix(0, L"svc", text), 3); // row 3 is now the second svchost
}

TEST(TreeNodes, ScrollIntoViewCentresAndClamps) {
    TTreeNodes t;
    for (int i = 0; i < 100; ++i)
        t.Add(kNoNode, static_cast<std::uint32_t>(i));
    t.SetPageRows(10);
    struct {
        int Top;
        int Row;
        bool Centre;
        int NewTop;
    } cases[] = {{0, 5, true, 0},     {0, 50, true, 45}, {0, 99, true, 90},  {0, 50, false, 41},
                 {60, 50, false, 50}, {60, 2, true, 0},  {60, 65, true, 60}, {0, 100, true, 0}};
    for (const auto& c : cases) {
        t.SetTopRow(c.Top);
        t.ScrollIntoView(c.Row, c.Centre);
        EXPECT_EQ(t.TopRow(), c.NewTop) << c.Top << " " << c.Row;
    }
    t.SetTopRow(500);
    EXPECT_EQ(t.TopRow(), 90);
    t.SetPageRows(200);
    EXPECT_EQ(t.TopRow(), 0);
}
