#pragma once
// The window-free heart of the tree-list: nodes that hold a 32-bit value (an index into the owner's own
// records), their expanded, hidden, checked and selected states, the flat list of rows that are shown, the
// focused node, sorting, incremental search and the scroll arithmetic. A rebuild recreates every node from
// the owner's records and finds the focused node, the selection and the expanded branches again through a
// key the owner supplies for each value.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vantora {

inline constexpr int kNoNode = -1;

class TTreeNodes {
public:
    using TKeyOf = std::function<std::uint64_t(std::uint32_t AValue)>;
    // < 0, 0 or > 0 for the order of two nodes.
    using TCompare = std::function<int(int ANodeA, int ANodeB)>;
    using TTextOf = std::function<std::wstring(int ANode)>;

    void Clear();
    // Appends a node under AParent (kNoNode: at the top level); returns its index.
    int Add(int AParent, std::uint32_t AValue);
    int Count() const noexcept { return static_cast<int>(FNodes.size()); }
    bool Valid(int ANode) const noexcept { return ANode >= 0 && ANode < Count(); }

    std::uint32_t Value(int ANode) const { return FNodes[Idx(ANode)].Value; }
    int Parent(int ANode) const { return FNodes[Idx(ANode)].Parent; }
    int Level(int ANode) const { return FNodes[Idx(ANode)].Level; }
    // The children of ANode in their sorted order; kNoNode gives the top-level nodes.
    const std::vector<int>& Children(int ANode) const {
        return ANode == kNoNode ? FRoots : FNodes[Idx(ANode)].Children;
    }

    bool Expanded(int ANode) const { return Has(ANode, fExpanded); }
    void SetExpanded(int ANode, bool AValue);
    bool Hidden(int ANode) const { return Has(ANode, fHidden); }
    void SetHidden(int ANode, bool AValue);
    bool Checked(int ANode) const { return Has(ANode, fChecked); }
    void SetChecked(int ANode, bool AValue) { Set(ANode, fChecked, AValue); }
    bool Selected(int ANode) const { return Has(ANode, fSelected); }
    void SetSelected(int ANode, bool AValue) { Set(ANode, fSelected, AValue); }
    void ClearSelection();
    // Selects every row (the nodes of collapsed branches stay as they are).
    void SelectAllRows();
    // The selected nodes that are rows, in row order.
    std::vector<int> SelectedNodes() const;
    // Whether nodes of a rebuild start expanded when their key was not seen before.
    bool DefaultExpanded = true;

    // Rows: the nodes that are not hidden and whose ancestors are all expanded and not hidden, in order.
    int RowCount() const;
    int NodeAt(int ARow) const;
    // The row of a node, or -1 when it is not shown.
    int RowOf(int ANode) const;
    // Every node that is not hidden and has no hidden ancestor, in the order rows show them but with the
    // children of collapsed branches included (what an export of the list writes).
    std::vector<int> NodesInOrder() const;
    // Whether the node has a child that is not hidden (it gets an expand button).
    bool HasVisibleChildren(int ANode) const;
    // Whether a later sibling of the node is not hidden (the tree line goes on below it).
    bool HasNextVisibleSibling(int ANode) const;

    int Focused() const noexcept { return FFocused; }
    void SetFocused(int ANode) { FFocused = Valid(ANode) ? ANode : kNoNode; }

    // Sorts every list of siblings, stably; ADescending reverses the order of the comparison.
    void Sort(const TCompare& ACompare, bool ADescending);

    // A rebuild: BeginRebuild remembers the focused node, the selection and the expanded state of every node
    // by key, and where the focused row was on screen; then clears. EndRebuild applies what it remembered to
    // the new nodes (call it after adding them and before sorting: the scroll is restored by
    // RestoreScroll once the order is final).
    void BeginRebuild(const TKeyOf& AKeyOf);
    void EndRebuild();
    // After a rebuild and a sort: the focused row goes back to the place on screen it had; when it was not on
    // screen the top row stays.
    void RestoreScroll();

    // Scrolling: the first row shown and how many whole rows the window shows.
    int TopRow() const noexcept { return FTopRow; }
    void SetTopRow(int ARow) { FTopRow = ClampTop(ARow); }
    int PageRows() const noexcept { return FPageRows; }
    void SetPageRows(int ARows) {
        FPageRows = ARows < 1 ? 1 : ARows;
        FTopRow = ClampTop(FTopRow);
    }
    int ClampTop(int ARow) const;
    // Scrolls so that ARow is shown; with ACentre it goes to the middle of the page when it was not shown.
    void ScrollIntoView(int ARow, bool ACentre);

    // Incremental search: the first row from AStartRow on (wrapping round) whose text starts with APrefix,
    // ignoring case; -1 when none.
    int FindPrefix(int AStartRow, std::wstring_view APrefix, const TTextOf& ATextOf) const;

private:
    enum : std::uint8_t { fExpanded = 1, fHidden = 2, fChecked = 4, fSelected = 8 };
    struct TNode {
        std::uint32_t Value = 0;
        int Parent = kNoNode;
        int Level = 0;
        std::uint8_t Flags = 0;
        std::vector<int> Children;
    };
    static size_t Idx(int ANode) { return static_cast<size_t>(ANode); }
    bool Has(int ANode, std::uint8_t AFlag) const { return (FNodes[Idx(ANode)].Flags & AFlag) != 0; }
    void Set(int ANode, std::uint8_t AFlag, bool AValue);
    void Invalidate() { FRowsValid = false; }
    // Calls AVisit(node) for each node that is not hidden and has no hidden ancestor, in tree order; the
    // children of a collapsed node only with AIntoCollapsed.
    template <typename Visit> void WalkShown(bool AIntoCollapsed, Visit AVisit) const;
    void BuildRows() const;

    std::vector<TNode> FNodes;
    std::vector<int> FRoots;
    mutable std::vector<int> FRows;
    mutable std::vector<int> FRowOf;
    mutable std::vector<std::uint8_t> FHasNext;
    mutable bool FRowsValid = true;
    int FFocused = kNoNode;
    int FTopRow = 0;
    int FPageRows = 1;

    // What a rebuild remembers.
    TKeyOf FKeyOf;
    bool FRebuilding = false;
    bool FHadFocus = false;
    std::uint64_t FFocusKey = 0;
    int FFocusScreenOffset = -1;
    std::unordered_map<std::uint64_t, bool> FExpandedByKey;
    std::unordered_set<std::uint64_t> FSelectedKeys;
    std::unordered_set<std::uint64_t> FCheckedKeys;
};

} // namespace vantora
