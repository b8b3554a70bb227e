/*
 * Keeps nodes in a vector indexed by node number, with a child list per node and a root list. The
 * flat rows, each node's row and the tree-line flags are rebuilt lazily by BuildRows on the first
 * row query after a change has called Invalidate. A rebuild runs BeginRebuild, then Add for each
 * record, EndRebuild, an optional Sort and RestoreScroll, matching the remembered states through
 * the owner's key. Selection and checked flags change without invalidating, since they do not
 * change which nodes are rows.
 */
#include "core/controls/TreeNodes.h"
#include <algorithm>
#include "core/text/CaseFold.h"

namespace vantora {

void TTreeNodes::Clear() {
    FNodes.clear();
    FRoots.clear();
    FFocused = kNoNode;
    Invalidate();
}

int TTreeNodes::Add(int AParent, std::uint32_t AValue) {
    // A node's number is its position in FNodes and stays fixed until the next Clear; sorting
    // reorders only the child lists.
    const int index = Count();
    TNode n;
    n.Value = AValue;
    n.Flags = DefaultExpanded ? fExpanded : 0;
    if (Valid(AParent)) {
        n.Parent = AParent;
        // An invalid AParent, including kNoNode, makes the new node a top-level node at level 0.
        n.Level = FNodes[Idx(AParent)].Level + 1;
    }
    FNodes.push_back(std::move(n));
    (Valid(AParent) ? FNodes[Idx(AParent)].Children : FRoots).push_back(index);
    Invalidate();
    return index;
}

void TTreeNodes::Set(int ANode, std::uint8_t AFlag, bool AValue) {
    auto& f = FNodes[Idx(ANode)].Flags;
    f = AValue ? static_cast<std::uint8_t>(f | AFlag) : static_cast<std::uint8_t>(f & ~AFlag);
}

void TTreeNodes::SetExpanded(int ANode, bool AValue) {
    // Returning early keeps an unchanged state from discarding the built rows.
    if (Expanded(ANode) == AValue) return;
    Set(ANode, fExpanded, AValue);
    Invalidate();
}

void TTreeNodes::SetHidden(int ANode, bool AValue) {
    if (Hidden(ANode) == AValue) return;
    Set(ANode, fHidden, AValue);
    Invalidate();
}

void TTreeNodes::ClearSelection() {
    for (auto& n : FNodes)
        n.Flags &= static_cast<std::uint8_t>(~fSelected);
}

void TTreeNodes::SelectAllRows() {
    for (int i = 0; i < RowCount(); ++i)
        Set(FRows[Idx(i)], fSelected, true);
}

std::vector<int> TTreeNodes::SelectedNodes() const {
    std::vector<int> r;
    for (int i = 0; i < RowCount(); ++i)
        if (Selected(FRows[Idx(i)])) r.push_back(FRows[Idx(i)]);
    return r;
}

template <typename Visit> void TTreeNodes::WalkShown(bool AIntoCollapsed, Visit AVisit) const {
    // Depth first without recursion: a stack of (sibling list, next position).
    std::vector<std::pair<const std::vector<int>*, size_t>> stack;
    stack.emplace_back(&FRoots, 0);
    while (!stack.empty()) {
        // These references point into the stack's top entry; they are not used after emplace_back,
        // which may reallocate the stack.
        auto& [list, pos] = stack.back();
        if (pos >= list->size()) {
            stack.pop_back();
            continue;
        }
        const int node = (*list)[pos++];
        const TNode& n = FNodes[Idx(node)];
        // A hidden node is skipped together with its whole subtree, because its children are never
        // pushed.
        if (n.Flags & fHidden) continue;
        AVisit(node);
        if ((AIntoCollapsed || (n.Flags & fExpanded)) && !n.Children.empty())
            stack.emplace_back(&n.Children, 0);
    }
}

void TTreeNodes::BuildRows() const {
    FRows.clear();
    // Every node the walk does not reach keeps -1, which is what RowOf returns for a node that is
    // not shown.
    FRowOf.assign(FNodes.size(), -1);
    // Painting asks for every row whether a tree line goes on below it: answered here once per change.
    FHasNext.assign(FNodes.size(), 0);
    auto markSiblings = [this](const std::vector<int>& AList) {
        bool later = false;
        // Walking backwards, each sibling learns whether any later sibling is visible. Example: A,
        // hidden B, C give A true, B true, C false.
        for (auto it = AList.rbegin(); it != AList.rend(); ++it) {
            FHasNext[Idx(*it)] = later;
            later = later || !(FNodes[Idx(*it)].Flags & fHidden);
        }
    };
    markSiblings(FRoots);
    for (const auto& n : FNodes)
        if (!n.Children.empty()) markSiblings(n.Children);
    WalkShown(false, [this](int ANode) {
        FRowOf[Idx(ANode)] = static_cast<int>(FRows.size());
        FRows.push_back(ANode);
    });
    FRowsValid = true;
}

int TTreeNodes::RowCount() const {
    if (!FRowsValid) BuildRows();
    return static_cast<int>(FRows.size());
}

int TTreeNodes::NodeAt(int ARow) const {
    return ARow >= 0 && ARow < RowCount() ? FRows[Idx(ARow)] : kNoNode;
}

int TTreeNodes::RowOf(int ANode) const {
    if (!FRowsValid) BuildRows();
    return Valid(ANode) ? FRowOf[Idx(ANode)] : -1;
}

std::vector<int> TTreeNodes::NodesInOrder() const {
    std::vector<int> out;
    out.reserve(FNodes.size());
    WalkShown(true, [&out](int ANode) { out.push_back(ANode); });
    return out;
}

bool TTreeNodes::HasVisibleChildren(int ANode) const {
    for (int c : Children(ANode))
        if (!Hidden(c)) return true;
    return false;
}

bool TTreeNodes::HasNextVisibleSibling(int ANode) const {
    if (!FRowsValid) BuildRows();
    return FHasNext[Idx(ANode)] != 0;
}

void TTreeNodes::Sort(const TCompare& ACompare, bool ADescending) {
    if (!ACompare) return;
    // ADescending flips only the test, so equal nodes keep their order in both directions.
    auto less = [&](int a, int b) {
        const int c = ACompare(a, b);
        return ADescending ? c > 0 : c < 0;
    };
    std::stable_sort(FRoots.begin(), FRoots.end(), less);
    for (auto& n : FNodes)
        if (n.Children.size() > 1) std::stable_sort(n.Children.begin(), n.Children.end(), less);
    Invalidate();
}

void TTreeNodes::BeginRebuild(const TKeyOf& AKeyOf) {
    FKeyOf = AKeyOf;
    // Without a key function nothing is remembered, and EndRebuild returns at once.
    FRebuilding = static_cast<bool>(FKeyOf);
    FExpandedByKey.clear();
    FSelectedKeys.clear();
    FCheckedKeys.clear();
    FHadFocus = false;
    FFocusScreenOffset = -1;
    if (FRebuilding) {
        for (const auto& n : FNodes) {
            const std::uint64_t key = FKeyOf(n.Value);
            // Expanded state is stored only for nodes with children; when two nodes share a key,
            // the later node's state wins.
            if (!n.Children.empty()) FExpandedByKey[key] = (n.Flags & fExpanded) != 0;
            if (n.Flags & fSelected) FSelectedKeys.insert(key);
            if (n.Flags & fChecked) FCheckedKeys.insert(key);
        }
        if (Valid(FFocused)) {
            FHadFocus = true;
            FFocusKey = FKeyOf(FNodes[Idx(FFocused)].Value);
            const int row = RowOf(FFocused);
            // The screen offset is kept only when the focused row lies on the current page.
            if (row >= FTopRow && row < FTopRow + FPageRows) FFocusScreenOffset = row - FTopRow;
        }
    }
    // Clear drops the focus as well; EndRebuild finds it again by key.
    Clear();
}

void TTreeNodes::EndRebuild() {
    if (!FRebuilding) return;
    FRebuilding = false;
    for (int i = 0; i < Count(); ++i) {
        TNode& n = FNodes[Idx(i)];
        const std::uint64_t key = FKeyOf(n.Value);
        if (auto it = FExpandedByKey.find(key); it != FExpandedByKey.end())
            n.Flags = it->second ? static_cast<std::uint8_t>(n.Flags | fExpanded)
                                 : static_cast<std::uint8_t>(n.Flags & ~fExpanded);
        if (FSelectedKeys.count(key)) n.Flags |= fSelected;
        if (FCheckedKeys.count(key)) n.Flags |= fChecked;
        // The first new node with the focus key takes the focus; later matches fail the kNoNode
        // test.
        if (FHadFocus && FFocused == kNoNode && key == FFocusKey) FFocused = i;
    }
    Invalidate();
}

void TTreeNodes::RestoreScroll() {
    const int row = RowOf(FFocused);
    // Example: the focus was 3 rows below the top and is now on row 20, so the top becomes 17
    // before clamping.
    if (FFocusScreenOffset >= 0 && row >= 0)
        FTopRow = ClampTop(row - FFocusScreenOffset);
    else
        FTopRow = ClampTop(FTopRow);
    FFocusScreenOffset = -1;
}

int TTreeNodes::ClampTop(int ARow) const {
    // Clamping to 0 last gives top row 0 whenever the list is shorter than a page.
    return std::max(0, std::min(ARow, RowCount() - FPageRows));
}

void TTreeNodes::ScrollIntoView(int ARow, bool ACentre) {
    if (ARow < 0 || ARow >= RowCount()) return;
    if (ARow >= FTopRow && ARow < FTopRow + FPageRows) return;
    if (ACentre)
        FTopRow = ClampTop(ARow - FPageRows / 2);
    else
        FTopRow = ClampTop(ARow < FTopRow ? ARow : ARow - FPageRows + 1);
}

int TTreeNodes::FindPrefix(int AStartRow, std::wstring_view APrefix, const TTextOf& ATextOf) const {
    const int rows = RowCount();
    if (rows == 0 || APrefix.empty() || !ATextOf) return -1;
    const int start = AStartRow >= 0 && AStartRow < rows ? AStartRow : 0;
    for (int i = 0; i < rows; ++i) {
        // Example: with 5 rows and start 3, the rows tried are 3, 4, 0, 1, 2, so the start row is
        // tried first.
        const int row = (start + i) % rows;
        if (StartsTextNoCase(ATextOf(FRows[Idx(row)]), APrefix)) return row;
    }
    return -1;
}

} // namespace vantora
