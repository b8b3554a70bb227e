/*
 * Shows a set of rows as a two-column tree built on TTreeList, with captions in one column and
 * values in the other. The constructor points the tree list's text, style, image, after-paint and
 * double-click callbacks at FRows. Those callbacks index FRows by the node number they receive, so
 * each row must sit in FRows at the index that AddRow gave its node as the node's value. Callers
 * reach rows through FNodeById, which maps ids to nodes. A row flagged as a bar has its value
 * column drawn by PaintBar after the text pass.
 */
#include "ui/lists/PropertyTree.h"
#include <algorithm>
#include "platform/base/Clipboard.h"
#include "ui/paint/Theme.h"

namespace vantora {

TPropertyTree::TPropertyTree(TWinControl* AParent, const TControlArgs& AArgs, int ACaptionWidth,
                             int AValueWidth)
    : TTreeList(AParent, AArgs) {
    AddColumn(L"Property", ACaptionWidth);
    AddColumn(L"Value", AValueWidth);
    OnGetText = [this](int n, int c) { return CellText(n, c); };
    OnGetCellStyle = [this](int n, int c, TCellStyle& s) {
        const TPropertyRow& r = FRows[static_cast<size_t>(n)];
        // A row added with id -1 is bold whatever its Bold flag says.
        s.Bold = r.Bold || r.Id == -1;
        // CLR_INVALID is the default colour, and TTreeList then falls back to the row's normal or
        // selected text colour.
        s.Text = c == 0 ? r.CaptionColor : r.ValueColor;
    };
    OnGetImageIndex = [this](int n) { return FRows[static_cast<size_t>(n)].ImageIndex; };
    OnAfterCellPaint = [this](HDC dc, int n, int c, const RECT& cell) {
        const TPropertyRow& r = FRows[static_cast<size_t>(n)];
        // Only the value column of a non-section bar row gets a bar. CellText returns empty for
        // the same rows, so the text pass draws nothing under the bar.
        if (c == 1 && r.Bar && !r.Section) PaintBar(dc, r, cell);
    };
    // Setting OnDblClick replaces TTreeList's default double-click action of toggling expansion,
    // so a double click on a section copies its value instead of collapsing it.
    OnDblClick = [this](int n) {
        if (n >= 0 && n < static_cast<int>(FRows.size()))
            CopyTextToClipboard(Handle(), FRows[static_cast<size_t>(n)].Value);
    };
}

int TPropertyTree::AddRow(const TPropertyRow& ARow, int AParentId) {
    // The node's value is the index the row is about to take in FRows, so the push_back must
    // follow this call. A parent id of -1, or one not in the map, gives kNoNode, which puts the
    // row at the top level.
    const int node = AddNode(NodeById(AParentId), static_cast<std::uint32_t>(FRows.size()));
    FRows.push_back(ARow);
    Nodes().SetExpanded(node, ARow.Expanded);
    // A second row added with an existing id takes over the mapping, and the earlier row can then
    // no longer be reached by id.
    if (ARow.Id != -1) FNodeById[ARow.Id] = node;
    Changed();
    return node;
}

void TPropertyTree::ClearRows() {
    FRows.clear();
    FNodeById.clear();
    // All three stores are cleared together, so no id is left pointing at a node that no longer
    // exists.
    Nodes().Clear();
    Changed();
}

int TPropertyTree::NodeById(int AId) const {
    // -1 is never stored in the map, so it is answered without a lookup.
    if (AId == -1) return kNoNode;
    auto it = FNodeById.find(AId);
    return it == FNodeById.end() ? kNoNode : it->second;
}

const TPropertyRow* TPropertyTree::RowById(int AId) const {
    const int n = NodeById(AId);
    return n == kNoNode ? nullptr : &FRows[static_cast<size_t>(n)];
}

TPropertyRow* TPropertyTree::RowById(int AId) {
    const int n = NodeById(AId);
    return n == kNoNode ? nullptr : &FRows[static_cast<size_t>(n)];
}

bool TPropertyTree::SetValue(int AId, const std::wstring& AValue) {
    TPropertyRow* r = RowById(AId);
    if (!r) return false;
    // An unchanged value causes no repaint, yet still returns true.
    if (r->Value != AValue) {
        r->Value = AValue;
        // Only the row: a tree whose values change every second repaints no more than those values.
        InvalidateNode(NodeById(AId));
    }
    return true;
}

bool TPropertyTree::SetRowHidden(int AId, bool AHidden) {
    const int n = NodeById(AId);
    if (n == kNoNode) return false;
    // Hiding changes which rows exist in the view, so the whole list is redrawn, not just this
    // node.
    Nodes().SetHidden(n, AHidden);
    Changed();
    return true;
}

std::wstring TPropertyTree::CellText(int ANode, int AColumn) const {
    const TPropertyRow& r = FRows[static_cast<size_t>(ANode)];
    if (AColumn == 0) return r.Caption;
    // A section hides its value while it is expanded and has a visible child. A collapsed section,
    // or one whose children are all hidden, shows its value.
    if (r.Section && Nodes().Expanded(ANode) && Nodes().HasVisibleChildren(ANode)) return {};
    if (r.Bar && !r.Section) return {};
    return r.Value;
}

// "positives/total": a bar filled red for the share of positives over silver, or all lime when there are
// none, with the text right of it.
void TPropertyTree::PaintBar(HDC ADC, const TPropertyRow& ARow, const RECT& ACell) {
    // For example, "4/10" gives positives 4 and total 10. A value without '/' gives 0 and 0, which
    // paints the lime bar, and non-numeric parts read as 0.
    const auto slash = ARow.Value.find(L'/');
    const int positives = slash == std::wstring::npos ? 0 : _wtoi(ARow.Value.substr(0, slash).c_str());
    const int total = slash == std::wstring::npos ? 0 : _wtoi(ARow.Value.substr(slash + 1).c_str());
    RECT cell = ACell;
    // The bar and its text stay within the first 75 scaled pixels of the value cell.
    cell.right = std::min<LONG>(cell.right, cell.left + Scale(75));
    SIZE text{};
    GetTextExtentPoint32W(ADC, ARow.Value.c_str(), static_cast<int>(ARow.Value.size()), &text);
    // The bar leaves room for the text on its right. With 1:1 scaling, a 75-pixel cell and text 30
    // wide, the bar runs from 5 to 40, which is 35 pixels.
    RECT bar{cell.left + Scale(5), cell.top + Scale(4), cell.right - Scale(5) - text.cx,
             cell.bottom - Scale(4)};
    // If the text is too wide to leave room, no bar is drawn and the text alone is shown.
    if (bar.right > bar.left) {
        auto fill = [&](const RECT& r, COLORREF c) { FillRect(ADC, &r, TTheme::Instance().Brush(c)); };
        fill(bar, positives > 0 ? RGB(0xC0, 0xC0, 0xC0) : RGB(0, 0xFF, 0));
        if (positives > 0 && total > 0) {
            RECT red = bar;
            red.right =
                std::min<LONG>(bar.left + MulDiv(bar.right - bar.left, std::min(positives, total), total),
                               cell.right - Scale(3));
            fill(red, RGB(0xFF, 0, 0));
        }
    }
    // The text takes the space right of the bar, or the whole cell when the bar rectangle has
    // collapsed left of the cell edge.
    RECT t{std::max(bar.right, cell.left), cell.top, cell.right, cell.bottom};
    SetBkMode(ADC, TRANSPARENT);
    SetTextColor(ADC, TTheme::Instance().Palette().WindowText);
    DrawTextW(ADC, ARow.Value.c_str(), static_cast<int>(ARow.Value.size()), &t,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace vantora
