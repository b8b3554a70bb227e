/*
 * Draws a multi-column tree list itself, with a native header control above it. Column settings
 * live in FColumns, and the header is rebuilt from them, with each header item carrying its column
 * index. When the user drags or resizes in the header, the new widths and order are read back into
 * FColumns. Rows, focus, selection, expansion and the scroll position come from the node store
 * FNodes, while text, styles, images, check boxes and sort comparison come from owner callbacks.
 * Redraw recomputes the scroll bars and asks FPainted which visible row slots changed their paint
 * key, so only those slots are repainted. While FUpdateCount is above zero, redraws and scroll-bar
 * updates are skipped.
 */
#include "ui/lists/TreeList.h"
#include "ui/paint/PaintBuffer.h"
#include <commctrl.h>
#include <windowsx.h>
#include <algorithm>
#include <numeric>
#include "platform/base/SystemLibrary.h"
#include "ui/paint/DarkHeader.h"
#include "ui/window/Form.h"
#include "ui/paint/ImageList.h"
#include "ui/commands/Menu.h"
#include "ui/paint/Theme.h"
#include "ui/window/PrivateMessages.h"

namespace vantora {

namespace {

// kMsgHeaderDragged is posted to the list: the header reports the end of a drag before it applies the new
// order. kMsgHeaderResized at the end of a divider drag: the owner hears of the resize once, not at every
// move.
// Keys typed further apart than this start a new incremental search.
constexpr DWORD kSearchPause = 1000;

// GetKeyState returns a negative value while a key is held, so this is true when Shift, Ctrl and
// Alt are all up.
bool NoModifiers() {
    return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

// Ctrl is held while Shift and Alt are up; the Ctrl+A and Ctrl+C handling in KeyDown relies on
// this.
bool CtrlOnly() {
    return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
}

void Line(HDC ADC, int AX1, int AY1, int AX2, int AY2) {
    MoveToEx(ADC, AX1, AY1, nullptr);
    LineTo(ADC, AX2, AY2);
}

// Mixes each channel linearly. For example, white blended 35% toward black gives 255 * 65 / 100 =
// 165 per channel.
COLORREF Blend(COLORREF A, COLORREF B, int APercentOfB) {
    auto mix = [&](int a, int b) { return (a * (100 - APercentOfB) + b * APercentOfB) / 100; };
    return RGB(mix(GetRValue(A), GetRValue(B)), mix(GetGValue(A), GetGValue(B)),
               mix(GetBValue(A), GetBValue(B)));
}

} // namespace

TTreeList::TTreeList(TWinControl* AParent, const TControlArgs& AArgs) : TWindow(AParent) {
    CreateChild(L"TreeList", AArgs, WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL,
                WS_EX_CLIENTEDGE);
    // If the window could not be created, no header is made. The other methods check FHandle or
    // FHeader before using them.
    if (!FHandle) return;
    // The header is a child of the list, so it scrolls with it when UpdateMetrics moves it.
    // HDS_DRAGDROP lets the user reorder columns, which is reported through HDN_ENDDRAG.
    FHeader = CreateWindowExW(0, WC_HEADERW, nullptr,
                              WS_CHILD | WS_VISIBLE | HDS_BUTTONS | HDS_DRAGDROP | HDS_FULLDRAG | HDS_HORZ, 0,
                              0, 0, 0, FHandle, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The font is set before UpdateMetrics, because HeaderHeight and the row height are measured
    // with it.
    if (TForm* f = Form()) SendMessageW(FHeader, WM_SETFONT, reinterpret_cast<WPARAM>(f->Font()), FALSE);
    UpdateMetrics();
    ApplyTheme();
}

TTreeList::~TTreeList() = default;

// Columns ---------------------------------------------------------------------------------------------

void TTreeList::AddColumns(std::span<const TListColumnDef> AColumns) {
    // Each column is added and then hidden if needed, and each of these steps rebuilds the header.
    for (const TListColumnDef& c : AColumns)
        SetColumnVisible(AddColumn(c.Caption, c.Width, c.Align, c.MinWidth), c.Visible);
}

int TTreeList::AddColumn(const std::wstring& ACaption, int AWidth, TTextAlign AAlign, int AMinWidth) {
    TTreeColumn c;
    c.Caption = ACaption;
    // The minimum is scaled first and the width is raised to it. For example, a width of 20 with a
    // minimum of 40 becomes 40 scaled pixels.
    c.MinWidth = Scale(AMinWidth);
    c.Width = std::max(Scale(AWidth), c.MinWidth);
    c.Alignment = AAlign;
    // A new column goes to the end of the display order.
    c.Position = ColumnCount();
    FColumns.push_back(c);
    RebuildHeader();
    return ColumnCount() - 1;
}

bool TTreeList::ColumnVisible(int AIndex) const {
    return AIndex >= 0 && AIndex < ColumnCount() && Column(AIndex).Visible;
}

void TTreeList::SetColumnVisible(int AIndex, bool AVisible) {
    // Out-of-range indexes and no-change calls return before the header is rebuilt.
    if (AIndex < 0 || AIndex >= ColumnCount() || ColumnVisible(AIndex) == AVisible) return;
    FColumns[static_cast<size_t>(AIndex)].Visible = AVisible;
    RebuildHeader();
    Redraw();
}

void TTreeList::SetColumnWidth(int AIndex, int AWidth) {
    if (AIndex < 0 || AIndex >= ColumnCount()) return;
    auto& c = FColumns[static_cast<size_t>(AIndex)];
    // AWidth is used in pixels as given, unlike AddColumn, which scales its arguments. Only the
    // minimum width clamps it.
    c.Width = std::max(AWidth, c.MinWidth);
    RebuildHeader();
    Redraw();
}

std::vector<int> TTreeList::VisibleColumnOrder() const {
    std::vector<int> order;
    for (int i = 0; i < ColumnCount(); ++i)
        if (Column(i).Visible) order.push_back(i);
    // Hidden columns are left out, and the visible ones are sorted by display position;
    // stable_sort keeps index order when positions are equal.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return Column(a).Position < Column(b).Position; });
    return order;
}

// Spans are laid out from x = 0 in content coordinates, without FXOffset. Widths 150 and 193 give
// [0,150) and [150,343), and callers subtract FXOffset to reach window coordinates.
std::vector<TTreeList::TColumnSpan> TTreeList::ColumnSpans() const {
    std::vector<TColumnSpan> spans;
    int x = 0;
    for (int c : VisibleColumnOrder()) {
        spans.push_back({c, x, x + Column(c).Width});
        x += Column(c).Width;
    }
    return spans;
}

// The sum of the visible widths is the horizontal scroll range used by UpdateScrollBars and
// UpdateMetrics.
int TTreeList::TotalColumnWidth() const {
    int w = 0;
    for (const auto& c : FColumns)
        if (c.Visible) w += c.Width;
    return w;
}

void TTreeList::SetShowHeader(bool AShow) {
    FShowHeader = AShow;
    // SW_SHOWNA shows the header without activating it. UpdateMetrics then recomputes the page
    // rows under the new header height.
    if (FHeader) ShowWindow(FHeader, AShow ? SW_SHOWNA : SW_HIDE);
    UpdateMetrics();
    Redraw();
}

int TTreeList::HeaderHeight() const {
    // A hidden or missing header takes no height. Otherwise the header's own layout is asked for
    // the height it would use in a 1000-by-1000 area.
    if (!FHeader || !FShowHeader) return 0;
    RECT rc{0, 0, 1000, 1000};
    WINDOWPOS wp{};
    HDLAYOUT layout{&rc, &wp};
    return Header_Layout(FHeader, &layout) ? wp.cy : 0;
}

int TTreeList::BodyTop() const {
    return HeaderHeight();
}

// The header holds the visible columns in display order; each item's lParam is its column index.
void TTreeList::RebuildHeader() {
    if (!FHeader) return;
    // While FHeaderUpdating is above zero, the HDN_ITEMCHANGING/CHANGED notifications raised by
    // deleting and inserting items are ignored, so they neither refuse widths nor overwrite
    // FColumns.
    ++FHeaderUpdating;
    while (Header_GetItemCount(FHeader) > 0)
        Header_DeleteItem(FHeader, 0);
    int pos = 0;
    for (int c : VisibleColumnOrder()) {
        const TTreeColumn& col = Column(c);
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
        std::wstring text = col.Caption;
        item.pszText = text.data();
        item.cxy = col.Width;
        item.fmt = HDF_STRING | (col.Alignment == TTextAlign::taRightJustify ? HDF_RIGHT
                                 : col.Alignment == TTextAlign::taCenter     ? HDF_CENTER
                                                                             : HDF_LEFT);
        if (c == FSortColumn) item.fmt |= FSortDirection ? HDF_SORTDOWN : HDF_SORTUP;
        // The item index is the column's place in the display, while lParam keeps the column
        // index, so a click or width change maps back to FColumns.
        item.lParam = c;
        Header_InsertItem(FHeader, pos++, &item);
    }
    --FHeaderUpdating;
    // Widths or visibility may have changed the total width and therefore the horizontal scroll
    // range.
    UpdateScrollBars();
}

void TTreeList::ReadHeaderWidthsAndOrder() {
    const int n = Header_GetItemCount(FHeader);
    std::vector<int> order(static_cast<size_t>(std::max(n, 0)));
    // The order array lists item indexes in display order. If it cannot be read, the items' own
    // order is used instead.
    if (n > 0 && !Header_GetOrderArray(FHeader, n, order.data())) std::iota(order.begin(), order.end(), 0);
    // Hidden columns keep their places after the visible ones, in their old order.
    std::vector<int> all;
    for (int item : order) {
        HDITEMW hi{};
        hi.mask = HDI_LPARAM | HDI_WIDTH;
        if (!Header_GetItem(FHeader, item, &hi)) continue;
        auto& c = FColumns[static_cast<size_t>(hi.lParam)];
        // A width read from the header is still raised to the column's minimum.
        c.Width = std::max(static_cast<int>(hi.cxy), c.MinWidth);
        all.push_back(static_cast<int>(hi.lParam));
    }
    // Hidden columns keep their places after the visible ones. For example, with column 1 hidden
    // and the header order [2,0], the new positions are 2→0, 0→1 and 1→2.
    std::vector<int> rest;
    for (int i = 0; i < ColumnCount(); ++i)
        if (std::find(all.begin(), all.end(), i) == all.end()) rest.push_back(i);
    std::stable_sort(rest.begin(), rest.end(),
                     [&](int a, int b) { return Column(a).Position < Column(b).Position; });
    all.insert(all.end(), rest.begin(), rest.end());
    for (size_t p = 0; p < all.size(); ++p)
        FColumns[static_cast<size_t>(all[p])].Position = static_cast<int>(p);
}

void TTreeList::SetSort(int AColumn, int ADirection) {
    // An out-of-range column means no sort column, which makes Sort do nothing.
    FSortColumn = AColumn >= 0 && AColumn < ColumnCount() ? AColumn : -1;
    // Any nonzero direction becomes 1, which shows the HDF_SORTDOWN arrow and is passed to
    // FNodes.Sort as true.
    FSortDirection = ADirection ? 1 : 0;
    RebuildHeader();
}

void TTreeList::Sort() {
    // Nothing happens without both a sort column and OnCompare.
    if (FSortColumn < 0 || !OnCompare) return;
    const int column = FSortColumn;
    if (OnBeforeSort) OnBeforeSort(column);
    // The column is copied first, so the comparer keeps using the column that was current when the
    // sort started.
    FNodes.Sort([&](int a, int b) { return OnCompare(a, b, column); }, FSortDirection != 0);
    Redraw();
}

void TTreeList::HeaderClicked(int AColumn) {
    if (!SortOnHeaderClick || AColumn < 0) return;
    // Clicking the sort column again flips its direction, and clicking another column sorts it
    // with direction 0. For example, column 2 at 0 becomes column 2 at 1; a later click on column
    // 3 gives column 3 at 0.
    if (AColumn == FSortColumn)
        FSortDirection = 1 - FSortDirection;
    else {
        FSortColumn = AColumn;
        FSortDirection = 0;
    }
    SetSort(FSortColumn, FSortDirection);
    Sort();
    // After reordering, the focused row is scrolled to the centre so it stays in view.
    if (FNodes.Focused() != kNoNode) FNodes.ScrollIntoView(FNodes.RowOf(FNodes.Focused()), true);
    Redraw();
    if (OnSortChanged) OnSortChanged();
}

void TTreeList::SetGridLines(bool AHorz, bool AVert) {
    FHorzGrid = AHorz;
    FVertGrid = AVert;
    Redraw();
}

void TTreeList::SetEmptyText(const std::wstring& AText) {
    FEmptyText = AText;
    // The empty text is drawn only when there are no rows, so only then does it need a repaint.
    if (FNodes.RowCount() == 0) Redraw();
}

// Nodes ---------------------------------------------------------------------------------------------

void TTreeList::BeginRebuild() {
    BeginUpdate();
    // EndRebuild must follow, since it ends both the node store's rebuild and the update started
    // here.
    FNodes.BeginRebuild(OnGetKey);
}

void TTreeList::EndRebuild() {
    FNodes.EndRebuild();
    if (FSortColumn >= 0 && OnCompare) {
        // The extra update level stops Sort's own Redraw, so the list is drawn once, by EndUpdate.
        ++FUpdateCount;
        Sort();
        --FUpdateCount;
    }
    // The scroll position is restored after sorting, so it is applied to the final row order.
    FNodes.RestoreScroll();
    // The Shift-selection anchor moves to wherever the focused node now sits.
    FAnchorRow = FNodes.RowOf(FNodes.Focused());
    EndUpdate();
}

void TTreeList::EndUpdate() {
    // A call with no update open changes nothing, and the redraw happens only when the count
    // reaches zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Redraw();
}

void TTreeList::Changed() {
    Redraw();
}

void TTreeList::InvalidateNode(int ANode) {
    // During an update the final Redraw covers the row anyway. kNoNode has no row to repaint.
    if (FUpdateCount > 0 || !FHandle || ANode == kNoNode) return;
    const int row = FNodes.RowOf(ANode);
    if (row < FNodes.TopRow()) return; // above the view, or not shown at all (-1)
    RECT client{};
    GetClientRect(FHandle, &client);
    // The row's top in client pixels. For example, with a body top of 20, row 12, top row 10 and a
    // row height of 18, it is 20 + 2 * 18 = 56.
    const int top = BodyTop() + (row - FNodes.TopRow()) * FRowHeight;
    // Rows at or below the bottom edge are not on screen.
    if (top >= client.bottom) return;
    const RECT r{client.left, top, client.right, top + FRowHeight};
    InvalidateRect(FHandle, &r, FALSE);
}

void TTreeList::Redraw() {
    // The top row is set before the scroll bars are computed and the slot keys taken, since both
    // read it.
    if (FUpdateCount > 0 || !FHandle) return;
    FNodes.SetTopRow(FNodes.TopRow());
    UpdateScrollBars();
    InvalidateChangedRows();
}

void TTreeList::InvalidateChangedRows() {
    RECT client{};
    GetClientRect(FHandle, &client);
    std::optional<std::vector<int>> slots;
    // Rows the owner paints over are comparable only when the owner says what it paints; a hidden list
    // is painted whole when it shows again, and asks for no texts meanwhile.
    if (FNodes.RowCount() > 0 && (!OnAfterCellPaint || OnGetRowPaintKey) && IsWindowVisible(FHandle)) {
        const auto spans = ColumnSpans();
        // There is one entry per row slot, including slots past the last row, which RowShown
        // reports as empty.
        std::vector<TPaintedRow> now(static_cast<std::size_t>(RowSlots(client)));
        for (std::size_t i = 0; i < now.size(); ++i)
            now[i] = RowShown(FNodes.TopRow() + static_cast<int>(i), spans);
        // The key of the whole view and the key of each slot go to FPainted, which returns the
        // slots to repaint or nothing; in the second case the whole window is invalidated below.
        slots = FPainted.Changed(ViewKey(client), now);
    }
    if (!slots) {
        InvalidateRect(FHandle, nullptr, FALSE);
        return;
    }
    const int top = BodyTop();
    for (const int slot : *slots) {
        // Each changed slot invalidates one full-width row band. Slot 3 with a body top of 20 and
        // a row height of 18 is y 74 to 92.
        const RECT r{client.left, top + slot * FRowHeight, client.right, top + (slot + 1) * FRowHeight};
        InvalidateRect(FHandle, &r, FALSE);
    }
}

int TTreeList::RowSlots(const RECT& AClient) const {
    const int body = AClient.bottom - BodyTop();
    // This is a ceiling division, so a partly visible last row counts. For example, a 100-pixel
    // body with 18-pixel rows has (100 + 17) / 18 = 6 slots.
    return body <= 0 || FRowHeight <= 0 ? 0 : (body + FRowHeight - 1) / FRowHeight;
}

// Folds in everything that changes how every row looks: scroll offsets, client rect, header and
// row height, column spans and alignment, palette colours, focus, grid and tree settings, main
// column, DPI, font, and image list and count. A change to any of these gives a different key.
std::uint64_t TTreeList::ViewKey(const RECT& AClient) const {
    const auto& p = TTheme::Instance().Palette();
    TPaintKey key;
    key.Add(static_cast<std::uint64_t>(FNodes.TopRow())).Add(static_cast<std::uint64_t>(FXOffset));
    for (const LONG v : {AClient.left, AClient.top, AClient.right, AClient.bottom})
        key.Add(static_cast<std::uint64_t>(v));
    key.Add(static_cast<std::uint64_t>(BodyTop())).Add(static_cast<std::uint64_t>(FRowHeight));
    for (const auto& s : ColumnSpans()) {
        key.Add(static_cast<std::uint64_t>(s.Column)).Add(static_cast<std::uint64_t>(s.Left));
        key.Add(static_cast<std::uint64_t>(s.Right))
            .Add(static_cast<std::uint64_t>(Column(s.Column).Alignment));
    }
    for (const COLORREF c : {p.Window, p.WindowText, p.Selection, p.SelectionText, p.GridLine})
        key.Add(static_cast<std::uint64_t>(c));
    // Focus is part of the key because PaintRow picks the selection colours and the focus
    // rectangle from GetFocus.
    key.Add(p.Dark).Add(GetFocus() == FHandle).Add(FHorzGrid).Add(FVertGrid).Add(FFullVertGrid);
    key.Add(static_cast<std::uint64_t>(FLineStyle)).Add(ShowTreeLines).Add(ShowButtons).Add(CheckBoxes);
    key.Add(static_cast<std::uint64_t>(MainColumn)).Add(static_cast<std::uint64_t>(Dpi()));
    key.Add(reinterpret_cast<std::uintptr_t>(Form() ? Form()->Font() : nullptr));
    key.Add(reinterpret_cast<std::uintptr_t>(Images ? Images->Handle() : nullptr));
    key.Add(static_cast<std::uint64_t>(Images ? ImageList_GetImageCount(Images->Handle()) : 0));
    return key.Value();
}

TPaintedRow TTreeList::RowShown(int ARow, const std::vector<TColumnSpan>& ASpans) const {
    if (ARow < 0 || ARow >= FNodes.RowCount()) return {};
    const int node = FNodes.NodeAt(ARow);
    TPaintKey key;
    // Folds in everything that PaintRow reads for this row, so an unchanged key means the same
    // pixels in the same view.
    key.Add(FNodes.Value(node)).Add(FNodes.Selected(node)).Add(node == FNodes.Focused());
    // The tree lines of a row follow the siblings after it and after each of its ancestors.
    key.Add(static_cast<std::uint64_t>(FNodes.Level(node))).Add(FNodes.HasNextVisibleSibling(node));
    for (int a = FNodes.Parent(node); a != kNoNode; a = FNodes.Parent(a))
        key.Add(FNodes.HasNextVisibleSibling(a));
    const auto& roots = FNodes.Children(kNoNode);
    // PaintRow draws a root's connector only when there are several roots, and starts it at
    // mid-row for the first root, so both facts are part of the key.
    key.Add(roots.size() > 1).Add(!roots.empty() && roots.front() == node);
    key.Add(FNodes.HasVisibleChildren(node)).Add(FNodes.Expanded(node));
    key.Add(HasCheckBox(node)).Add(FNodes.Checked(node));
    if (Images && OnGetImageIndex) key.Add(static_cast<std::uint64_t>(OnGetImageIndex(node)));
    for (const auto& s : ASpans) {
        TCellStyle style;
        if (OnGetCellStyle) OnGetCellStyle(node, s.Column, style);
        key.Add(static_cast<std::uint64_t>(style.Text)).Add(static_cast<std::uint64_t>(style.Background));
        key.Add(style.Bold);
        // Each call therefore asks the owner for the text of every visible cell of every slot.
        if (OnGetText) key.Add(OnGetText(node, s.Column));
    }
    // The owner's key covers whatever OnAfterCellPaint draws; without it, a list with an
    // after-paint callback is always repainted whole.
    if (OnGetRowPaintKey) key.Add(OnGetRowPaintKey(node));
    return {node, key.Value()};
}

void TTreeList::SetFocusedNode(int ANode, bool ACentre) {
    const int old = FNodes.Focused();
    // Without MultiSelect, the focused node is the only selected one.
    if (!MultiSelect) FNodes.ClearSelection();
    FNodes.SetFocused(ANode);
    // An invalid node, such as kNoNode, is neither selected nor scrolled to, and the selection
    // stays cleared.
    if (FNodes.Valid(ANode)) {
        FNodes.SetSelected(ANode, true);
        FNodes.ScrollIntoView(FNodes.RowOf(ANode), ACentre);
    }
    Redraw();
    // The callback runs only when the focused node really changed.
    if (old != FNodes.Focused() && OnFocusChanged) OnFocusChanged(FNodes.Focused());
}

void TTreeList::SelectAll() {
    FNodes.SelectAllRows();
    Redraw();
}

void TTreeList::SetExpanded(int ANode, bool AExpanded) {
    // An unchanged state causes neither a redraw nor OnExpandedChanged.
    if (!FNodes.Valid(ANode) || FNodes.Expanded(ANode) == AExpanded) return;
    FNodes.SetExpanded(ANode, AExpanded);
    Redraw();
    if (OnExpandedChanged) OnExpandedChanged(ANode, AExpanded);
}

void TTreeList::SetChecked(int ANode, bool AChecked) {
    // An unchanged state causes neither a redraw nor OnChecked.
    if (!FNodes.Valid(ANode) || FNodes.Checked(ANode) == AChecked) return;
    FNodes.SetChecked(ANode, AChecked);
    Redraw();
    if (OnChecked) OnChecked(ANode);
}

bool TTreeList::HasCheckBox(int ANode) const {
    // CheckBoxes turns boxes on for the whole list, and OnHasCheckBox, when set, can exclude
    // single nodes.
    return CheckBoxes && (!OnHasCheckBox || OnHasCheckBox(ANode));
}

void TTreeList::ToggleCheck(int ANode) {
    if (FNodes.Valid(ANode) && HasCheckBox(ANode)) SetChecked(ANode, !FNodes.Checked(ANode));
}

// Geometry ------------------------------------------------------------------------------------------

void TTreeList::UpdateMetrics() {
    HFONT font = Form() ? Form()->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    TWindowDC dc(FHandle);
    // 13 is used when no DC can be obtained.
    int textHeight = 13;
    if (dc) {
        TSelectGuard sel(dc.Get(), font);
        TEXTMETRICW tm{};
        if (GetTextMetricsW(dc.Get(), &tm)) textHeight = tm.tmHeight;
    }
    // The row is the text height plus 5 scaled pixels, and at least 18. At 1:1 scaling a 16-pixel
    // font gives 21 and an 11-pixel font gives 18.
    FRowHeight = std::max(textHeight + Scale(5), Scale(18));
    // The bold font is rebuilt only when the base font changes. ScaleForDpi clears FBoldFor to
    // force a rebuild.
    if (font != FBoldFor) {
        LOGFONTW lf{};
        GetObjectW(font, sizeof lf, &lf);
        lf.lfWeight = FW_BOLD;
        FBoldFont.Reset(CreateFontIndirectW(&lf));
        FBoldFor = font;
    }
    if (FHeader && FHandle) {
        RECT rc;
        GetClientRect(FHandle, &rc);
        const int h = HeaderHeight();
        // The header is moved left by FXOffset so it scrolls with the body. It is made at least
        // 200 pixels wider than the columns, so it still reaches the right edge when scrolled.
        SetWindowPos(FHeader, nullptr, -FXOffset, 0,
                     std::max<int>(rc.right + FXOffset, TotalColumnWidth() + 200), h,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // Page rows count the full rows under the header; the max guards against a zero row
        // height.
        FNodes.SetPageRows((rc.bottom - h) / std::max(FRowHeight, 1));
    }
}

void TTreeList::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TWindow::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateMetrics();
    Redraw();
}

void TTreeList::ScaleForDpi(int AOldDpi, int ANewDpi) {
    TWindow::ScaleForDpi(AOldDpi, ANewDpi);
    for (auto& c : FColumns) {
        // Widths follow the DPI ratio. For example, 150 at 96 to 144 DPI becomes 225.
        c.Width = MulDiv(c.Width, ANewDpi, AOldDpi);
        c.MinWidth = MulDiv(c.MinWidth, ANewDpi, AOldDpi);
    }
    // Clearing FBoldFor makes UpdateMetrics build a bold font at the new size.
    FBoldFor = nullptr;
    if (TForm* f = Form()) SendMessageW(FHeader, WM_SETFONT, reinterpret_cast<WPARAM>(f->Font()), FALSE);
    UpdateMetrics();
    RebuildHeader();
    Redraw();
}

void TTreeList::UpdateScrollBars() {
    if (!FHandle || FUpdateCount > 0) return;
    RECT rc;
    GetClientRect(FHandle, &rc);
    const int total = TotalColumnWidth();
    // Keeps FXOffset between 0 and total width minus client width. Columns totalling 500 in a
    // 343-wide client allow up to 157, and columns narrower than the client allow only 0.
    FXOffset = std::max(0, std::min(FXOffset, total - static_cast<int>(rc.right)));
    // Setting a scroll bar is costly (it repaints it at once): only what changed is set.
    const TScrollState state{std::max(FNodes.RowCount() - 1, 0),
                             FNodes.PageRows(),
                             FNodes.TopRow(),
                             std::max(total - 1, 0),
                             static_cast<int>(std::max<LONG>(rc.right, 0)),
                             FXOffset};
    if (state == FScrollState) return;
    FScrollState = state;
    SCROLLINFO si{sizeof si};
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = state.VMax;
    si.nPage = static_cast<UINT>(state.VPage);
    si.nPos = state.VPos;
    SetScrollInfo(FHandle, SB_VERT, &si, TRUE);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = state.HMax;
    si.nPage = static_cast<UINT>(state.HPage);
    si.nPos = state.HPos;
    SetScrollInfo(FHandle, SB_HORZ, &si, TRUE);
}

int TTreeList::NodeAtPoint(int AX, int AY) const {
    (void)AX;
    // AX is unused: a row covers the full width, so only the height decides the node.
    const int y = AY - BodyTop();
    if (y < 0) return kNoNode;
    return FNodes.NodeAt(FNodes.TopRow() + y / FRowHeight);
}

int TTreeList::MainCellLeft(int ANode, int ASpanLeft) const {
    // The text starts past the indent of each level, one more indent for the button or tree-line
    // column, and 18 scaled pixels for a check box. For example, if Indent() were 16 at 1:1
    // scaling, level 2 with buttons and check boxes gives 2 + 32 + 16 + 18 = 68.
    int x = ASpanLeft + Scale(2) + FNodes.Level(ANode) * Indent();
    if (ShowButtons || ShowTreeLines) x += Indent();
    if (CheckBoxes) x += Scale(18);
    return x;
}

RECT TTreeList::ButtonRect(int ANode) const {
    const int row = FNodes.RowOf(ANode);
    // An empty rect never contains a point, so MouseDown finds no button on rows without one.
    if (row < 0 || !ShowButtons || !FNodes.HasVisibleChildren(ANode) || !ColumnVisible(MainColumn)) return {};
    for (const auto& s : ColumnSpans()) {
        if (s.Column != MainColumn) continue;
        const int size = Scale(9);
        // This centre must match the one PaintRow uses for the drawn button; otherwise clicks miss
        // the box.
        const int cx = s.Left - FXOffset + Scale(2) + FNodes.Level(ANode) * Indent() + Indent() / 2;
        const int cy = BodyTop() + (row - FNodes.TopRow()) * FRowHeight + FRowHeight / 2;
        return {cx - size / 2, cy - size / 2, cx - size / 2 + size, cy - size / 2 + size};
    }
    return {};
}

RECT TTreeList::CheckRect(int ANode) const {
    const int row = FNodes.RowOf(ANode);
    if (row < 0 || !HasCheckBox(ANode) || !ColumnVisible(MainColumn)) return {};
    for (const auto& s : ColumnSpans()) {
        if (s.Column != MainColumn) continue;
        const int size = Scale(13);
        // The box ends 3 scaled pixels left of the text start, the same as in PaintRow.
        const int right = MainCellLeft(ANode, s.Left - FXOffset) - Scale(3);
        const int cy = BodyTop() + (row - FNodes.TopRow()) * FRowHeight + FRowHeight / 2;
        return {right - size, cy - size / 2, right, cy - size / 2 + size};
    }
    return {};
}

// Painting ------------------------------------------------------------------------------------------

void TTreeList::PaintBody(HDC ADC, const RECT& AClient) {
    // No clip DC is given, so this paint is not recorded in FPainted.
    PaintRows(ADC, AClient, AClient, nullptr);
}

void TTreeList::PaintRows(HDC ADC, const RECT& AClient, const RECT& AUpdate, HDC AClipDC) {
    const auto& p = TTheme::Instance().Palette();
    HFONT font = Form() ? Form()->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    TSelectGuard selFont(ADC, font);
    // The whole update area is filled first, which is why WM_ERASEBKGND can skip erasing. Rows
    // then draw only selection and cell backgrounds.
    FillSolid(ADC, AUpdate, p.Window);
    SetBkMode(ADC, TRANSPARENT);
    const auto spans = ColumnSpans();
    const int top = BodyTop();
    const int rows = FNodes.RowCount();
    if (rows == 0) {
        // With no rows, the record of painted slots is dropped, so the next comparison cannot
        // match stale rows.
        if (AClipDC) FPainted.Forget();
        if (!FEmptyText.empty()) {
            RECT rc{AClient.left, top + Scale(8), AClient.right, AClient.bottom};
            SetTextColor(ADC, p.DisabledText);
            DrawTextW(ADC, FEmptyText.c_str(), static_cast<int>(FEmptyText.size()), &rc,
                      DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        return;
    }
    // Only a paint of the window records what its rows show: a copy painted elsewhere changes no pixel of it.
    const int slots = RowSlots(AClient);
    if (AClipDC) FPainted.BeginPaint(ViewKey(AClient), slots);
    for (int slot = 0, y = top; slot < slots; ++slot, y += FRowHeight) {
        const RECT rowRect{AClient.left, y, AClient.right, y + FRowHeight};
        // Rows outside the band being painted are skipped.
        if (rowRect.bottom <= AUpdate.top || rowRect.top >= AUpdate.bottom) continue;
        // Rows outside the window's clip region are skipped and not recorded as painted.
        if (AClipDC && !RectVisible(AClipDC, &rowRect)) continue;
        const int row = FNodes.TopRow() + slot;
        // Slots past the last row stay blank, but they are still recorded with an empty key.
        if (row < rows) PaintRow(ADC, row, y, AClient, spans);
        if (AClipDC) FPainted.Painted(slot, RowShown(row, spans));
    }
    if (FVertGrid && !spans.empty()) {
        TSelectGuard sel(ADC, GetStockObject(DC_PEN));
        SetDCPenColor(ADC, p.GridLine);
        // Vertical grid lines end at the bottom of the last row. For example, with a body top of
        // 20, 5 rows, top row 0 and a row height of 18, they end at 110.
        const int bottom = std::min<int>(AClient.bottom, top + (rows - FNodes.TopRow()) * FRowHeight);
        for (const auto& s : spans)
            Line(ADC, s.Right - FXOffset - 1, top, s.Right - FXOffset - 1, bottom);
    }
}

void TTreeList::PaintBuffered(HDC ADC, const RECT& AClient, const RECT& AUpdate) {
    // A band is kBandRows rows high, or the client height if that is less. The bitmap is kept and
    // is recreated only when a band or the width no longer fits.
    const int band = std::min<int>(AClient.bottom, kBandRows * FRowHeight);
    if (!FBuffer || FBufferSize.cx < AClient.right || FBufferSize.cy < band) {
        FBuffer.Reset(CreateCompatibleBitmap(ADC, AClient.right, band));
        FBufferSize = {AClient.right, band};
    }
    TMemoryDC mem(CreateCompatibleDC(ADC));
    // If the memory DC or bitmap is missing, the rows are painted straight into the window DC.
    if (!mem || !FBuffer) {
        PaintRows(ADC, AClient, AUpdate, ADC);
        return;
    }
    TSelectGuard sel(mem.Get(), FBuffer.Get());
    // Each band is painted at its place in the body (the buffer's origin moved to the band's top) and
    // copied clipped to the update region, so what the buffer holds elsewhere never reaches the screen.
    for (int top = AUpdate.top; top < AUpdate.bottom; top += band) {
        const RECT part{AUpdate.left, top, AUpdate.right, std::min<int>(top + band, AUpdate.bottom)};
        // The band's top maps to y 0 of the buffer. For example, for a band starting at 300, a row
        // at y 318 lands at buffer y 18, and BitBlt copies from buffer y 0.
        SetViewportOrgEx(mem.Get(), 0, -top, nullptr);
        PaintRows(mem.Get(), AClient, part, ADC);
        SetViewportOrgEx(mem.Get(), 0, 0, nullptr);
        BitBlt(ADC, part.left, part.top, part.right - part.left, part.bottom - part.top, mem.Get(), part.left,
               0, SRCCOPY);
    }
}

void TTreeList::PaintRow(HDC ADC, int ARow, int AY, const RECT& AClient,
                         const std::vector<TColumnSpan>& ASpans) {
    const auto& p = TTheme::Instance().Palette();
    const int node = FNodes.NodeAt(ARow);
    const bool selected = FNodes.Selected(node);
    const bool focused = node == FNodes.Focused();
    const bool active = GetFocus() == FHandle;
    // A selected row in an unfocused list gets a 45% blend toward the selection colour instead of
    // the full colour.
    const COLORREF rowBack = selected ? (active ? p.Selection : Blend(p.Window, p.Selection, 45)) : p.Window;
    const COLORREF rowText = selected && active ? p.SelectionText : p.WindowText;
    // The row background and grid line stop at the right edge of the last column after scrolling.
    const int rowRight = std::min<int>(AClient.right, TotalColumnWidth() - FXOffset);
    RECT rowRect{AClient.left, AY, std::max<int>(rowRight, AClient.left), AY + FRowHeight};
    if (selected) FillSolid(ADC, rowRect, rowBack);

    for (const auto& s : ASpans) {
        RECT cell{s.Left - FXOffset, AY, s.Right - FXOffset, AY + FRowHeight};
        // Cells scrolled fully outside the client area are skipped.
        if (cell.right <= AClient.left || cell.left >= AClient.right) continue;
        TCellStyle style;
        if (OnGetCellStyle) OnGetCellStyle(node, s.Column, style);
        // A cell background is not drawn on selected rows, so the selection colour stays.
        if (style.Background != CLR_INVALID && !selected) FillSolid(ADC, cell, style.Background);
        RECT text = cell;
        text.left += Scale(4);
        text.right -= Scale(4);
        if (s.Column == MainColumn) {
            text.left = MainCellLeft(node, cell.left);
            const int level = FNodes.Level(node);
            const int base = cell.left + Scale(2);
            const int mid = AY + FRowHeight / 2;
            if (ShowTreeLines || ShowButtons) {
                TSelectGuard sel(ADC, GetStockObject(DC_PEN));
                SetDCPenColor(ADC, Blend(p.Window, p.WindowText, 35));
                if (ShowTreeLines) {
                    // The node's own connector, then the lines of its ancestors that have later siblings.
                    const int x = base + level * Indent() + Indent() / 2;
                    const bool more = FNodes.HasNextVisibleSibling(node);
                    // A single root draws no connector. The first root's line starts at mid-row,
                    // and a last sibling's line stops at mid-row.
                    if (level > 0 || FNodes.Children(kNoNode).size() > 1) {
                        const bool first = level == 0 && FNodes.Children(kNoNode).front() == node;
                        Line(ADC, x, first ? mid : AY, x, more ? AY + FRowHeight : mid + 1);
                        Line(ADC, x, mid, x + Indent() / 2, mid);
                    }
                    // Variable l tracks each ancestor's level, so its vertical line lands in that
                    // ancestor's column.
                    for (int a = FNodes.Parent(node), l = level - 1; a != kNoNode; a = FNodes.Parent(a), --l)
                        if (FNodes.HasNextVisibleSibling(a)) {
                            const int ax = base + l * Indent() + Indent() / 2;
                            Line(ADC, ax, AY, ax, AY + FRowHeight);
                        }
                }
                if (ShowButtons && FNodes.HasVisibleChildren(node)) {
                    const int size = Scale(9);
                    const int cx = base + level * Indent() + Indent() / 2;
                    RECT b{cx - size / 2, mid - size / 2, cx - size / 2 + size, mid - size / 2 + size};
                    // The box is filled so the tree line behind it does not show through.
                    FillSolid(ADC, b, selected ? rowBack : p.Window);
                    FrameRect(ADC, &b, TTheme::Instance().Brush(Blend(p.Window, p.WindowText, 55)));
                    TSelectGuard s2(ADC, GetStockObject(DC_PEN));
                    SetDCPenColor(ADC, selected ? rowText : p.WindowText);
                    Line(ADC, b.left + 2, mid, b.right - 2, mid);
                    // The horizontal stroke is always drawn; a collapsed node adds the vertical
                    // one, giving a plus.
                    if (!FNodes.Expanded(node)) Line(ADC, cx, b.top + 2, cx, b.bottom - 2);
                }
            }
            if (HasCheckBox(node)) {
                const int size = Scale(13);
                RECT b{text.left - Scale(3) - size, mid - size / 2, text.left - Scale(3),
                       mid - size / 2 + size};
                FillSolid(ADC, b, p.Window);
                FrameRect(ADC, &b, TTheme::Instance().Brush(Blend(p.Window, p.WindowText, 60)));
                if (FNodes.Checked(node)) {
                    // The tick pen is at least 1 pixel wide.
                    TPen tick(CreatePen(PS_SOLID, std::max(1, Scale(2)), p.WindowText));
                    TSelectGuard s2(ADC, tick.Get());
                    MoveToEx(ADC, b.left + size / 5, mid, nullptr);
                    LineTo(ADC, b.left + size * 2 / 5, b.bottom - size / 4);
                    LineTo(ADC, b.right - size / 5, b.top + size / 4);
                }
            }
            if (Images && OnGetImageIndex) {
                const int image = OnGetImageIndex(node);
                int cx = 0, cy = 0;
                ImageList_GetIconSize(Images->Handle(), &cx, &cy);
                if (image >= 0) Images->Draw(ADC, image, text.left, AY + (FRowHeight - cy) / 2);
                // Space for the icon is reserved even when the image index is negative, so the
                // texts stay aligned.
                text.left += cx + Scale(4);
            }
        }
        if (OnGetText) {
            const std::wstring t = OnGetText(node, s.Column);
            if (!t.empty() && text.right > text.left) {
                // A selected row in a focused list uses the selection text colour. Otherwise the
                // cell's own colour is used if set, and the row colour if not.
                SetTextColor(ADC, selected && active          ? rowText
                                  : style.Text != CLR_INVALID ? style.Text
                                                              : rowText);
                const TTextAlign a = Column(s.Column).Alignment;
                const UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                                 (a == TTextAlign::taRightJustify ? DT_RIGHT
                                  : a == TTextAlign::taCenter     ? DT_CENTER
                                                                  : DT_LEFT);
                // The bold font is selected only for this text and restored below.
                HGDIOBJ old = style.Bold ? SelectObject(ADC, FBoldFont.Get()) : nullptr;
                // Text that fits is drawn straight away; only a text too wide goes through the ellipsis
                // formatting, which costs several times more.
                SIZE size{};
                const int len = static_cast<int>(t.size());
                if (GetTextExtentPoint32W(ADC, t.c_str(), len, &size) && size.cx <= text.right - text.left) {
                    const int x = a == TTextAlign::taRightJustify ? text.right - size.cx
                                  : a == TTextAlign::taCenter     ? (text.left + text.right - size.cx) / 2
                                                                  : text.left;
                    ExtTextOutW(ADC, x, AY + (FRowHeight - size.cy) / 2, 0, nullptr, t.c_str(),
                                static_cast<UINT>(len), nullptr);
                } else {
                    DrawTextW(ADC, t.c_str(), len, &text, fmt);
                }
                if (old) SelectObject(ADC, old);
            }
        }
        // Runs after the text is drawn, with the cell rect in window coordinates.
        if (OnAfterCellPaint) OnAfterCellPaint(ADC, node, s.Column, cell);
    }
    if (FHorzGrid) {
        TSelectGuard sel(ADC, GetStockObject(DC_PEN));
        SetDCPenColor(ADC, p.GridLine);
        // The horizontal grid line is the row's last pixel line and ends where the columns end.
        Line(ADC, AClient.left, AY + FRowHeight - 1, rowRect.right, AY + FRowHeight - 1);
    }
    if (focused && active) {
        RECT f = rowRect;
        // DrawFocusRect uses the DC's text and background colours for its dotted pattern, so both
        // are set to fixed values.
        SetTextColor(ADC, RGB(0, 0, 0));
        SetBkColor(ADC, RGB(255, 255, 255));
        DrawFocusRect(ADC, &f);
    }
}

// Input ---------------------------------------------------------------------------------------------

void TTreeList::ScrollTo(int ATopRow, int AXOffset) {
    FNodes.SetTopRow(ATopRow);
    FXOffset = AXOffset;
    // UpdateScrollBars clamps FXOffset, and UpdateMetrics moves the header to it. All rows shift,
    // so the whole window is invalidated.
    UpdateScrollBars();
    UpdateMetrics();
    InvalidateRect(FHandle, nullptr, FALSE);
}

void TTreeList::MoveFocusToRow(int ARow, bool AExtend, bool AToggle) {
    const int rows = FNodes.RowCount();
    if (rows == 0) return;
    // Out-of-range rows are clamped. For example, with 50 rows, row -4 becomes 0 and row 70
    // becomes 49.
    ARow = std::clamp(ARow, 0, rows - 1);
    const int node = FNodes.NodeAt(ARow);
    const int old = FNodes.Focused();
    // Shift selects from the anchor to the new row and keeps the anchor. With anchor 3 and row 7,
    // rows 3 to 7 are selected. Without MultiSelect, only the last branch runs.
    if (MultiSelect && AExtend && FAnchorRow >= 0) {
        FNodes.ClearSelection();
        for (int r = std::min(FAnchorRow, ARow); r <= std::max(FAnchorRow, ARow); ++r)
            FNodes.SetSelected(FNodes.NodeAt(r), true);
    } else if (MultiSelect && AToggle) {
        FNodes.SetSelected(node, !FNodes.Selected(node));
        FAnchorRow = ARow;
    } else {
        FNodes.ClearSelection();
        FNodes.SetSelected(node, true);
        FAnchorRow = ARow;
    }
    FNodes.SetFocused(node);
    FNodes.ScrollIntoView(ARow, false);
    Redraw();
    if (old != node && OnFocusChanged) OnFocusChanged(node);
}

void TTreeList::KeyDown(WPARAM AKey) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const int node = FNodes.Focused();
    const int row = FNodes.RowOf(node);
    // A page moves one row less than the visible rows, and at least 1.
    const int page = std::max(FNodes.PageRows() - 1, 1);
    switch (AKey) {
    case VK_UP:
        // With no focused row (row -1), Up and Down both go to row 0, and Page Down goes to row
        // page.
        MoveFocusToRow(row < 0 ? 0 : row - 1, shift, false);
        break;
    case VK_DOWN:
        MoveFocusToRow(row + 1, shift, false);
        break;
    case VK_PRIOR:
        MoveFocusToRow(row - page, shift, false);
        break;
    case VK_NEXT:
        MoveFocusToRow(row < 0 ? page : row + page, shift, false);
        break;
    case VK_HOME:
        MoveFocusToRow(0, shift, false);
        break;
    case VK_END:
        MoveFocusToRow(FNodes.RowCount() - 1, shift, false);
        break;
    case VK_LEFT:
        if (node == kNoNode) break;
        // Left collapses an expanded node that has children; otherwise it moves to the parent.
        if (FNodes.Expanded(node) && FNodes.HasVisibleChildren(node))
            SetExpanded(node, false);
        else if (FNodes.Parent(node) != kNoNode)
            MoveFocusToRow(FNodes.RowOf(FNodes.Parent(node)), false, false);
        break;
    case VK_RIGHT:
        // Right expands a collapsed node; on an expanded one it moves to the next row, which is
        // the first child.
        if (node == kNoNode || !FNodes.HasVisibleChildren(node)) break;
        if (!FNodes.Expanded(node))
            SetExpanded(node, true);
        else
            MoveFocusToRow(row + 1, false, false);
        break;
    case VK_ADD:
        if (node != kNoNode) SetExpanded(node, true);
        break;
    case VK_SUBTRACT:
        if (node != kNoNode) SetExpanded(node, false);
        break;
    case VK_SPACE:
        if (!CheckBoxes || node == kNoNode) break;
        // Space on a selected row sets every selected box to the opposite of the focused row's
        // state. With focus checked, all selected boxes become unchecked.
        if (MultiSelect && FNodes.Selected(node)) {
            const bool to = !FNodes.Checked(node);
            for (int n : FNodes.SelectedNodes())
                if (HasCheckBox(n)) SetChecked(n, to);
        } else {
            ToggleCheck(node);
        }
        break;
    case 'A':
        if (!CtrlOnly()) break;
        // OnSelectAllKey, when set, takes over Ctrl+A even in a list without MultiSelect.
        if (OnSelectAllKey)
            OnSelectAllKey();
        else if (MultiSelect)
            SelectAll();
        break;
    case 'C':
        if (CtrlOnly() && OnCopyKey) OnCopyKey();
        break;
    case VK_RETURN:
        if (NoModifiers() && OnEnterKey) OnEnterKey();
        break;
    case VK_DELETE:
        if (NoModifiers() && OnDeleteKey) OnDeleteKey();
        break;
    }
}

void TTreeList::CharTyped(wchar_t AChar) {
    // Control characters are ignored, and a space counts only inside a search already under way.
    if (AChar < L' ' || (AChar == L' ' && FSearch.empty())) return;
    const DWORD now = GetTickCount();
    // The unsigned subtraction still gives the right gap when the tick count wraps.
    if (now - FSearchTime > kSearchPause) FSearch.clear();
    FSearchTime = now;
    FSearch += AChar;
    // The search runs on the column last clicked, if it is visible, and on the main column if not.
    const int column = ColumnVisible(FFocusedColumn) ? FFocusedColumn : MainColumn;
    const int from = std::max(FNodes.RowOf(FNodes.Focused()), 0);
    // A new search starts after the focused row; typing on extends the match in place.
    const int start = FSearch.size() == 1 ? from + 1 : from;
    const int row = FNodes.FindPrefix(
        start, FSearch, [&](int n) { return OnGetText ? OnGetText(n, column) : std::wstring(); });
    if (row >= 0) {
        MoveFocusToRow(row, false, false);
        // The match is centred, which goes beyond the minimal scroll that MoveFocusToRow does.
        FNodes.ScrollIntoView(row, true);
        Redraw();
    }
}

void TTreeList::MouseDown(int AX, int AY, bool ADouble) {
    SetFocus();
    const int node = NodeAtPoint(AX, AY);
    if (node == kNoNode) return;
    const POINT pt{AX, AY};
    for (const auto& sp : ColumnSpans())
        if (AX + FXOffset >= sp.Left && AX + FXOffset < sp.Right) FFocusedColumn = sp.Column;
    const RECT button = ButtonRect(node);
    // A click on the expand button toggles the node and leaves focus and selection alone.
    if (PtInRect(&button, pt)) {
        SetExpanded(node, !FNodes.Expanded(node));
        return;
    }
    const RECT check = CheckRect(node);
    if (PtInRect(&check, pt)) {
        // A click on the check box focuses its row alone and toggles it, ignoring Shift and Ctrl.
        MoveFocusToRow(FNodes.RowOf(node), false, false);
        ToggleCheck(node);
        return;
    }
    // Shift extends the selection from the anchor, and Ctrl toggles the row; both take effect only
    // with MultiSelect.
    MoveFocusToRow(FNodes.RowOf(node), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
    if (ADouble) {
        // OnDblClick, when set, replaces the default of toggling expansion.
        if (OnDblClick)
            OnDblClick(node);
        else if (FNodes.HasVisibleChildren(node))
            SetExpanded(node, !FNodes.Expanded(node));
    }
}

bool TTreeList::HandleHeaderNotify(NMHDR& AHeader, LRESULT& AResult) {
    // Returns true when the notification is handled, with AResult as the answer to send back.
    AResult = 0;
    switch (AHeader.code) {
    case HDN_ITEMCLICKW:
    case HDN_ITEMCLICKA: {
        auto& n = reinterpret_cast<NMHEADERW&>(AHeader);
        if (n.iButton != 0) return true; // left button only
        HDITEMW hi{};
        hi.mask = HDI_LPARAM;
        // The item's lParam gives the column index, since the item index is only its place in the
        // display.
        if (Header_GetItem(FHeader, n.iItem, &hi)) HeaderClicked(static_cast<int>(hi.lParam));
        return true;
    }
    case HDN_ITEMCHANGINGW:
    case HDN_ITEMCHANGINGA: {
        auto& n = reinterpret_cast<NMHEADERW&>(AHeader);
        HDITEMW hi{};
        hi.mask = HDI_LPARAM;
        // A column is not made narrower than its minimum width: the change is refused.
        AResult = !FHeaderUpdating && n.pitem && (n.pitem->mask & HDI_WIDTH) &&
                  Header_GetItem(FHeader, n.iItem, &hi) &&
                  n.pitem->cxy < Column(static_cast<int>(hi.lParam)).MinWidth;
        return true;
    }
    case HDN_ITEMCHANGEDW:
    case HDN_ITEMCHANGEDA: {
        auto& n = reinterpret_cast<NMHEADERW&>(AHeader);
        // Only width changes made by the user pass here. All widths and the display order are then
        // read back.
        if (FHeaderUpdating || !n.pitem || !(n.pitem->mask & HDI_WIDTH)) return true;
        ReadHeaderWidthsAndOrder();
        UpdateScrollBars();
        UpdateMetrics();
        InvalidateRect(FHandle, nullptr, FALSE);
        // During a divider drag the owner is not told; it hears once, when kMsgHeaderResized
        // arrives.
        if (!FTracking && OnColumnResize) OnColumnResize();
        return true;
    }
    case HDN_BEGINTRACKW:
    case HDN_BEGINTRACKA:
        FTracking = true;
        return true;
    case HDN_ENDTRACKW:
    case HDN_ENDTRACKA:
        // The header applies the last width after this notification; the drag ends once it has.
        PostMessageW(FHandle, kMsgHeaderResized, 0, 0);
        return true;
    case HDN_ENDDRAG:
        PostMessageW(FHandle, kMsgHeaderDragged, 0, 0);
        return true;
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA:
        // Handled with no action, so a divider double click changes no width.
        return true;
    case NM_RCLICK:
        // Without a menu, the notification is left to default handling.
        if (!HeaderPopupMenu) return false;
        {
            POINT pt;
            GetCursorPos(&pt);
            HeaderPopupMenu->Popup(FHandle, pt.x, pt.y);
        }
        AResult = TRUE;
        return true;
    case NM_CUSTOMDRAW: {
        const auto order = VisibleColumnOrder();
        const auto it = std::find(order.begin(), order.end(), FSortColumn);
        // The arrow goes to the sort column's place among the visible columns, or nowhere (-1) if
        // it is hidden or there is none.
        const int sortItem = it == order.end() ? -1 : static_cast<int>(it - order.begin());
        return DrawDarkHeader(reinterpret_cast<NMCUSTOMDRAW&>(AHeader), sortItem, FSortDirection, Dpi(),
                              AResult);
    }
    }
    return false;
}

LRESULT TTreeList::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    switch (AMsg) {
    case WM_ERASEBKGND:
        // Erasing is skipped because PaintRows fills the whole update area itself.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(FHandle, &ps);
        if (!dc) return 0;
        RECT rc;
        GetClientRect(FHandle, &rc);
        // A zero-sized client area paints nothing.
        if (rc.right > 0 && rc.bottom > 0) PaintBuffered(dc, rc, ps.rcPaint);
        EndPaint(FHandle, &ps);
        return 0;
    }
    case WM_SIZE:
        UpdateMetrics();
        Redraw();
        return 0;
    case WM_SETFONT:
        // The form's font (at creation and after a DPI change): the header, the bold font and the row height
        // follow it.
        if (FHeader) SendMessageW(FHeader, WM_SETFONT, AWParam, FALSE);
        UpdateMetrics();
        RebuildHeader();
        Redraw();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Selection colours and the focus rectangle depend on focus, so everything is repainted.
        InvalidateRect(FHandle, nullptr, FALSE);
        break;
    case WM_GETDLGCODE:
        // Asks a dialog to pass arrow keys and typed characters to the list.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        KeyDown(AWParam);
        return 0;
    case WM_CHAR:
        CharTyped(static_cast<wchar_t>(AWParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        MouseDown(GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam), AMsg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_RBUTTONDOWN: {
        SetFocus();
        const int node = NodeAtPoint(GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam));
        // A row menu acts on the focused row in a list without MultiSelect: a click on another row of a
        // selection made with Ctrl+A moves the focus there.
        if (node != kNoNode && !(MultiSelect ? FNodes.Selected(node) : node == FNodes.Focused()))
            MoveFocusToRow(FNodes.RowOf(node), false, false);
        break;
    }
    case WM_MOUSEWHEEL: {
        // One notch of 120 away from the user gives -3, moving the top row up three rows.
        const int lines = -GET_WHEEL_DELTA_WPARAM(AWParam) * 3 / WHEEL_DELTA;
        ScrollTo(FNodes.TopRow() + lines, FXOffset);
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const bool vert = AMsg == WM_VSCROLL;
        SCROLLINFO si{sizeof si};
        si.fMask = SIF_ALL;
        GetScrollInfo(FHandle, vert ? SB_VERT : SB_HORZ, &si);
        int pos = si.nPos;
        // The vertical scroll bar counts rows; the horizontal one counts pixels, stepping 20
        // scaled pixels a line.
        const int line = vert ? 1 : Scale(20);
        switch (LOWORD(AWParam)) {
        case SB_LINEUP:
            pos -= line;
            break;
        case SB_LINEDOWN:
            pos += line;
            break;
        case SB_PAGEUP:
            pos -= static_cast<int>(si.nPage);
            break;
        case SB_PAGEDOWN:
            pos += static_cast<int>(si.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            pos = si.nTrackPos;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = si.nMax;
            break;
        }
        if (vert)
            ScrollTo(pos, FXOffset);
        else
            ScrollTo(FNodes.TopRow(), std::max(0, pos));
        return 0;
    }
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(ALParam);
        LRESULT r = 0;
        // Only notifications from this list's own header are handled; all others go to the base
        // window.
        if (hdr->hwndFrom == FHeader && HandleHeaderNotify(*hdr, r)) return r;
        break;
    }
    case kMsgHeaderResized:
        // The drag has ended, so the owner is told about the resize once.
        FTracking = false;
        if (OnColumnResize) OnColumnResize();
        return 0;
    case kMsgHeaderDragged:
        // Items go back into display order, so that an item's index is its place again.
        ReadHeaderWidthsAndOrder();
        // After the order is read back, the header is rebuilt so that item indexes follow display
        // order again.
        RebuildHeader();
        InvalidateRect(FHandle, nullptr, FALSE);
        if (OnColumnDragged) OnColumnDragged();
        return 0;
    case WM_CONTEXTMENU:
        // The header's menu opens on NM_RCLICK; the body's menu is not offered over the header.
        if (reinterpret_cast<HWND>(AWParam) == FHeader) return 0;
        break;
    }
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

// Layout --------------------------------------------------------------------------------------------

TColumnsLayout TTreeList::ColumnsLayout() const {
    // Takes a snapshot of each column's width, position and visibility in column-index order,
    // together with the sort and grid settings, for SetColumnsLayout.
    TColumnsLayout l;
    for (const auto& c : FColumns)
        l.Columns.push_back({c.Width, c.Position, c.Visible});
    l.LineStyle = FLineStyle;
    l.SortColumn = FSortColumn;
    l.SortDirection = FSortDirection;
    l.HorzGridLines = FHorzGrid;
    l.VertGridLines = FVertGrid;
    l.FullVertGridLines = FFullVertGrid;
    return l;
}

void TTreeList::SetColumnsLayout(const TColumnsLayout& ALayout) {
    // Only as many columns as both sides have are taken from the layout; the rest keep their own
    // settings.
    const size_t n = std::min(FColumns.size(), ALayout.Columns.size());
    std::vector<int> positions;
    for (size_t i = 0; i < FColumns.size(); ++i)
        positions.push_back(i < n ? ALayout.Columns[i].Position : FColumns[i].Position);
    std::vector<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    bool isOrder = true;
    // Positions are applied only if, taken over all columns, they form 0..n-1 exactly once. For
    // example, [0,2,2] fails the check and every column keeps its position.
    for (size_t i = 0; i < sorted.size(); ++i)
        isOrder = isOrder && sorted[i] == static_cast<int>(i);
    for (size_t i = 0; i < n; ++i) {
        auto& c = FColumns[i];
        // Stored widths are still raised to each column's current minimum.
        c.Width = std::max(ALayout.Columns[i].Width, c.MinWidth);
        c.Visible = ALayout.Columns[i].Visible;
        if (isOrder) c.Position = positions[i];
    }
    FLineStyle = ALayout.LineStyle;
    // A sort column outside the current columns turns sorting off.
    FSortColumn = ALayout.SortColumn >= 0 && ALayout.SortColumn < ColumnCount() ? ALayout.SortColumn : -1;
    FSortDirection = ALayout.SortDirection ? 1 : 0;
    FHorzGrid = ALayout.HorzGridLines;
    FVertGrid = ALayout.VertGridLines;
    FFullVertGrid = ALayout.FullVertGridLines;
    RebuildHeader();
    // The rows are sorted by the restored sort column, if there is one and OnCompare is set.
    Sort();
    Redraw();
}

void TTreeList::ApplyTheme() {
    if (!FHandle) return;
    // The header is themed along with the list body.
    TTheme::Instance().ApplyNativeTheme(FHandle);
    if (FHeader) TTheme::Instance().ApplyNativeTheme(FHeader);
    InvalidateRect(FHandle, nullptr, FALSE);
}

} // namespace vantora
