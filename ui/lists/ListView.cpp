/*
 * Wraps a virtual report list view: the owner sets a row count and hands out cell texts through
 * OnGetText when the control asks for them. Hiding a column sets its width to zero while FHidden
 * keeps the width to restore, so ColumnCount is FHidden's size and every column keeps its index.
 * Header notifications become posted private messages, which SubclassProc passes to OnColumnResize
 * or OnColumnDragged unless FUpdating is nonzero. ColumnsLayout and SetColumnsLayout read and
 * apply widths, display positions, grid flags and the sort indicator.
 */
#include "ui/lists/ListView.h"
#include <commctrl.h>
#include <algorithm>
#include <numeric>
#include "ui/paint/DarkHeader.h"
#include "ui/commands/Menu.h"
#include "platform/base/UniqueHandle.h"
#include "ui/paint/Theme.h"
#include "ui/window/PrivateMessages.h"

namespace vantora {

TListView::TListView(TWinControl* AParent, const TControlArgs& AArgs)
    : TNativeControl(AParent, {WC_LISTVIEWW,
                               WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                               WS_EX_CLIENTEDGE,
                               {},
                               AArgs.X,
                               AArgs.Y,
                               AArgs.Width,
                               AArgs.Height}) {
    SetName(AArgs.Name);
    // Header drag-drop lets the user reorder columns; the extended styles are set only when
    // creation gave a handle.
    if (FHandle)
        ListView_SetExtendedListViewStyle(FHandle,
                                          LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_HEADERDRAGDROP);
    if (AArgs.Align != TAlign::alNone) SetAlign(AArgs.Align);
    ApplyTheme();
}

HWND TListView::Header() const {
    return FHandle ? ListView_GetHeader(FHandle) : nullptr;
}

int TListView::AddColumn(const std::wstring& ACaption, int AWidth) {
    if (!FHandle) return -1;
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    // The caption is copied because LVCOLUMNW takes a non-const text pointer.
    std::wstring text = ACaption;
    col.pszText = text.data();
    col.cx = Scale(AWidth);
    // A column counts only once FHidden grows, so ColumnCount is both the new subitem and the
    // insert position, and a failed insert leaves the count as it was.
    col.iSubItem = ColumnCount();
    ++FUpdating;
    int index = ListView_InsertColumn(FHandle, ColumnCount(), &col);
    --FUpdating;
    if (index >= 0) FHidden.push_back(0);
    return index;
}

bool TListView::ColumnVisible(int AIndex) const {
    return AIndex >= 0 && AIndex < ColumnCount() && FHidden[static_cast<size_t>(AIndex)] == 0;
}

void TListView::SetColumnVisible(int AIndex, bool AVisible) {
    // Out-of-range indices and calls that change nothing return early, so hiding a hidden column
    // keeps its stored width.
    if (AIndex < 0 || AIndex >= ColumnCount() || AVisible == ColumnVisible(AIndex)) return;
    auto& hidden = FHidden[static_cast<size_t>(AIndex)];
    ++FUpdating;
    if (AVisible) {
        ListView_SetColumnWidth(FHandle, AIndex, hidden);
        hidden = 0;
    } else {
        // At least 1 is stored because 0 marks a visible column; a column already zero wide is
        // stored as 1 and comes back 1 pixel wide.
        hidden = std::max(1, ListView_GetColumnWidth(FHandle, AIndex));
        ListView_SetColumnWidth(FHandle, AIndex, 0);
    }
    --FUpdating;
}

void TListView::SetRowCount(int ACount) {
    if (FHandle) ListView_SetItemCountEx(FHandle, ACount, LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    // With LVSICF_NOINVALIDATEALL the control does not repaint everything itself, so the whole
    // client area is invalidated here without erasing.
    if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

int TListView::RowCount() const {
    return FHandle ? ListView_GetItemCount(FHandle) : 0;
}

std::vector<int> TListView::ColumnOrder() const {
    std::vector<int> order(static_cast<size_t>(ColumnCount()));
    // If the control cannot report its order, index order 0..n-1 is assumed; with no columns
    // nothing is asked.
    if (!order.empty() && !ListView_GetColumnOrderArray(FHandle, ColumnCount(), order.data()))
        std::iota(order.begin(), order.end(), 0);
    return order;
}

void TListView::SetSort(int AColumn, int ADirection) {
    // An out-of-range column becomes -1 (no sort), and any nonzero direction becomes 1
    // (descending).
    FSortColumn = AColumn >= 0 && AColumn < ColumnCount() ? AColumn : -1;
    FSortDirection = ADirection ? 1 : 0;
    HWND header = Header();
    if (!header) return;
    for (int i = 0; i < ColumnCount(); ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        // Every column's flags are rewritten so only the sort column shows an arrow: up for
        // ascending, down for descending.
        if (!Header_GetItem(header, i, &item)) continue;
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == FSortColumn) item.fmt |= FSortDirection ? HDF_SORTDOWN : HDF_SORTUP;
        Header_SetItem(header, i, &item);
    }
}

void TListView::UpdateGridLines() {
    // The control has a single grid-line style, so either flag turns it on; the three flags are
    // kept separately for the layout.
    if (FHandle)
        ListView_SetExtendedListViewStyleEx(FHandle, LVS_EX_GRIDLINES,
                                            FHorzGrid || FVertGrid ? LVS_EX_GRIDLINES : 0);
}

TColumnsLayout TListView::ColumnsLayout() const {
    TColumnsLayout l;
    const auto order = ColumnOrder();
    for (int i = 0; i < ColumnCount(); ++i) {
        TColumnState c;
        const int hidden = FHidden[static_cast<size_t>(i)];
        c.Visible = hidden == 0;
        // A hidden column reports the width it will get back rather than 0, so a restored layout
        // shows it at that width later.
        c.Width = c.Visible ? ListView_GetColumnWidth(FHandle, i) : hidden;
        // Position is the column's place in the display order: order {2, 0, 1} gives column 0
        // position 1, column 1 position 2, column 2 position 0.
        c.Position = static_cast<int>(std::find(order.begin(), order.end(), i) - order.begin());
        l.Columns.push_back(c);
    }
    l.LineStyle = FLineStyle;
    l.SortColumn = FSortColumn;
    l.SortDirection = FSortDirection;
    l.HorzGridLines = FHorzGrid;
    l.VertGridLines = FVertGrid;
    l.FullVertGridLines = FFullVertGrid;
    return l;
}

void TListView::SetColumnsLayout(const TColumnsLayout& ALayout) {
    if (!FHandle) return;
    ++FUpdating;
    const int n = ColumnCount();
    // Positions start from the current order, so columns the layout does not cover keep their
    // place.
    std::vector<int> order = ColumnOrder();
    std::vector<int> positions(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        positions[static_cast<size_t>(i)] =
            static_cast<int>(std::find(order.begin(), order.end(), i) - order.begin());
    for (int i = 0; i < n && i < static_cast<int>(ALayout.Columns.size()); ++i) {
        const TColumnState& c = ALayout.Columns[static_cast<size_t>(i)];
        const int width = std::max(c.Width, 0);
        if (c.Visible) {
            FHidden[static_cast<size_t>(i)] = 0;
            ListView_SetColumnWidth(FHandle, i, width);
        } else {
            FHidden[static_cast<size_t>(i)] = std::max(width, 1);
            ListView_SetColumnWidth(FHandle, i, 0);
        }
        positions[static_cast<size_t>(i)] = c.Position;
    }
    // Only a complete order of the columns is applied.
    std::vector<int> newOrder(static_cast<size_t>(n), -1);
    bool valid = true;
    // Each position must lie in 0..n-1 and be used once: for n = 3, {1, 1, 0} fails at column 1
    // and the order stays as it was, while {1, 2, 0} gives newOrder {2, 0, 1}.
    for (int i = 0; i < n && valid; ++i) {
        int p = positions[static_cast<size_t>(i)];
        valid = p >= 0 && p < n && newOrder[static_cast<size_t>(p)] < 0;
        if (valid) newOrder[static_cast<size_t>(p)] = i;
    }
    if (valid && n > 0) ListView_SetColumnOrderArray(FHandle, n, newOrder.data());
    // Grid flags and the sort indicator are applied even when the order was rejected.
    FLineStyle = ALayout.LineStyle;
    FHorzGrid = ALayout.HorzGridLines;
    FVertGrid = ALayout.VertGridLines;
    FFullVertGrid = ALayout.FullVertGridLines;
    UpdateGridLines();
    SetSort(ALayout.SortColumn, ALayout.SortDirection);
    InvalidateRect(FHandle, nullptr, TRUE);
    --FUpdating;
}

bool TListView::HandleNotify(NMHDR& AHeader, LRESULT& AResult) {
    if (AHeader.hwndFrom == Header()) {
        switch (AHeader.code) {
        case HDN_BEGINTRACKW:
        case HDN_BEGINTRACKA:
        case HDN_DIVIDERDBLCLICKW:
        case HDN_DIVIDERDBLCLICKA: {
            // A hidden column keeps its zero width.
            const int col = reinterpret_cast<NMHEADERW&>(AHeader).iItem;
            if (!ColumnVisible(col)) {
                AResult = TRUE;
                return true;
            }
            if (AHeader.code == HDN_DIVIDERDBLCLICKW || AHeader.code == HDN_DIVIDERDBLCLICKA)
                PostMessageW(FHandle, kMsgColumnResized, 0, 0);
            return false;
        }
        case HDN_ENDTRACKW:
        case HDN_ENDTRACKA:
            PostMessageW(FHandle, kMsgColumnResized, 0, 0);
            return false;
        case HDN_ENDDRAG:
            PostMessageW(FHandle, kMsgColumnDragged, 0, 0);
            return false;
        case NM_CUSTOMDRAW:
            return DrawDarkHeader(reinterpret_cast<NMCUSTOMDRAW&>(AHeader), AResult);
        case NM_RCLICK:
            if (HeaderPopupMenu) {
                POINT pt;
                GetCursorPos(&pt);
                HeaderPopupMenu->Popup(GetAncestor(FHandle, GA_ROOT), pt.x, pt.y);
                AResult = TRUE;
                return true;
            }
            return false;
        }
        return false;
    }
    switch (AHeader.code) {
    case LVN_GETDISPINFOW: {
        auto& item = reinterpret_cast<NMLVDISPINFOW&>(AHeader).item;
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
            // The text is held in FTextBuffer and copied into the control's buffer, cut to
            // cchTextMax characters including the terminator.
            FTextBuffer = OnGetText ? OnGetText(item.iItem, item.iSubItem) : std::wstring();
            lstrcpynW(item.pszText, FTextBuffer.c_str(), item.cchTextMax);
        }
        return true;
    }
    case LVN_COLUMNCLICK:
        if (OnHeaderClick) OnHeaderClick(reinterpret_cast<NMLISTVIEW&>(AHeader).iSubItem);
        return true;
    }
    return false;
}

bool TListView::DrawDarkHeader(NMCUSTOMDRAW& ADraw, LRESULT& AResult) {
    return vantora::DrawDarkHeader(ADraw, FSortColumn, FSortDirection, Dpi(), AResult);
}

LRESULT TListView::SubclassProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (AMsg == kMsgColumnResized || AMsg == kMsgColumnDragged) {
        auto& handler = AMsg == kMsgColumnResized ? OnColumnResize : OnColumnDragged;
        if (handler && !FUpdating) {
            // A copy is run, so a handler that replaces OnColumnResize or OnColumnDragged does not
            // destroy the function while it executes.
            auto run = handler;
            run();
        }
        return 0;
    }
    return TNativeControl::SubclassProc(AMsg, AWParam, ALParam);
}

HBRUSH TListView::HandleCtlColor(HDC) {
    return nullptr;
}

void TListView::ScaleForDpi(int AOldDpi, int ANewDpi) {
    TNativeControl::ScaleForDpi(AOldDpi, ANewDpi);
    if (!FHandle) return;
    ++FUpdating;
    for (int i = 0; i < ColumnCount(); ++i) {
        auto& hidden = FHidden[static_cast<size_t>(i)];
        // Hidden widths are scaled in FHidden and kept at least 1 so they stay hidden; visible
        // widths are scaled in the control, e.g. 100 pixels going from 96 to 144 dpi becomes 150.
        if (hidden)
            hidden = std::max(1, MulDiv(hidden, ANewDpi, AOldDpi));
        else
            ListView_SetColumnWidth(FHandle, i,
                                    MulDiv(ListView_GetColumnWidth(FHandle, i), ANewDpi, AOldDpi));
    }
    --FUpdating;
}

void TListView::ApplyTheme() {
    TNativeControl::ApplyTheme();
    if (!FHandle) return;
    const auto& p = TTheme::Instance().Palette();
    // The control and the text cells get the same palette background, so cells and empty area
    // match.
    ListView_SetBkColor(FHandle, p.Window);
    ListView_SetTextBkColor(FHandle, p.Window);
    ListView_SetTextColor(FHandle, p.WindowText);
    TTheme::Instance().ApplyNativeTheme(Header());
    InvalidateRect(FHandle, nullptr, TRUE);
}

} // namespace vantora
