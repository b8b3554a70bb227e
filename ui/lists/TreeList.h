#pragma once
// The tree-list every list of the program is: a body painted by the control itself (double-buffered) under
// the system's header control. Nodes hold a 32-bit value, an index into the owner's records; the owner
// rebuilds the nodes from its records and the control keeps the focus, the selection, the expanded branches
// and the scroll offset through a key the owner gives for each value. Cell text, colours, images and the
// order of rows come from callbacks, asked only for the rows being painted.
#include <windows.h>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>
#include "core/controls/ListColumnDef.h"
#include "core/controls/RowPaintCache.h"
#include "core/controls/TreeNodes.h"
#include "platform/base/UniqueHandle.h"
#include "ui/lists/ColumnLayout.h"
#include "ui/window/Window.h"

namespace vantora {

class TImageList;

struct TTreeColumn {
    std::wstring Caption;
    int Width = 100; // pixels
    int MinWidth = 10;
    TTextAlign Alignment = TTextAlign::taLeftJustify;
    bool Visible = true;
    int Position = 0; // place in the display order
};

// What the owner may change about one cell before it is painted.
struct TCellStyle {
    COLORREF Text = CLR_INVALID;       // CLR_INVALID: the theme's (or the selection's) text colour
    COLORREF Background = CLR_INVALID; // CLR_INVALID: the row's background
    bool Bold = false;
};

class TTreeList : public TWindow, public IColumnLayoutHost {
public:
    TTreeList(TWinControl* AParent, const TControlArgs& AArgs);
    ~TTreeList() override;

    // Columns -----------------------------------------------------------------------------------------
    int AddColumn(const std::wstring& ACaption, int AWidth, TTextAlign AAlign = TTextAlign::taLeftJustify,
                  int AMinWidth = 10);
    // A table of column definitions, in order, each shown or hidden as its definition says.
    void AddColumns(std::span<const TListColumnDef> AColumns);
    int ColumnCount() const noexcept { return static_cast<int>(FColumns.size()); }
    const TTreeColumn& Column(int AIndex) const { return FColumns[static_cast<size_t>(AIndex)]; }
    void SetColumnVisible(int AIndex, bool AVisible);
    bool ColumnVisible(int AIndex) const;
    void SetColumnWidth(int AIndex, int AWidth);
    // Column indexes in display order, visible ones only.
    std::vector<int> VisibleColumnOrder() const;
    // The column holding the tree lines, buttons, check boxes and images.
    int MainColumn = 0;
    bool ShowHeader() const noexcept { return FShowHeader; }
    void SetShowHeader(bool AShow);

    // Sorting: a left click on a header sorts by it, toggling the direction on the same column.
    int SortColumn() const noexcept { return FSortColumn; }
    int SortDirection() const noexcept { return FSortDirection; } // 0 ascending, 1 descending
    void SetSort(int AColumn, int ADirection);
    // Sorts the nodes with OnCompare by the sort column (nothing without a sort column or OnCompare).
    void Sort();
    // When false a header click does nothing (the process tree ignores clicks while it shows the tree).
    bool SortOnHeaderClick = true;

    // Nodes -------------------------------------------------------------------------------------------
    TTreeNodes& Nodes() noexcept { return FNodes; }
    const TTreeNodes& Nodes() const noexcept { return FNodes; }
    // A rebuild: BeginRebuild clears the nodes (remembering focus, selection, expansion and scroll by the
    // keys of OnGetKey); AddNode recreates them; EndRebuild restores, sorts and paints once.
    void BeginRebuild();
    int AddNode(int AParent, std::uint32_t AValue) { return FNodes.Add(AParent, AValue); }
    void EndRebuild();
    // Any other change of many nodes: painting waits for the last EndUpdate.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // Repaints after the owner changed nodes' states (hidden, expanded, checked) or its records.
    void Changed();
    // Repaints the one row of ANode after its texts changed (nothing when it is scrolled out of view or
    // collapsed away; inside BeginUpdate the update's end paints everything anyway).
    void InvalidateNode(int ANode);

    int FocusedNode() const { return FNodes.Focused(); }
    // Focuses (and selects) a node and scrolls it into view, centred when it was off screen.
    void SetFocusedNode(int ANode, bool ACentre = true);
    // Selects every row, in a list without MultiSelect too: there the selection lasts until the focus
    // moves, so that what was selected can be copied.
    void SelectAll();
    void SetExpanded(int ANode, bool AExpanded);
    void SetChecked(int ANode, bool AChecked);
    // The column incremental search looks at: the one last clicked (the main column at first).
    int FocusedColumn() const noexcept { return FFocusedColumn; }
    void SetFocusedColumn(int AColumn) { FFocusedColumn = AColumn; }
    bool MultiSelect = false;
    // Every row has a check box, or those OnHasCheckBox names (the rows keep their indent either way).
    bool CheckBoxes = false;
    bool HasCheckBox(int ANode) const;
    bool ShowTreeLines = true;
    bool ShowButtons = true;
    bool HorzGridLines() const noexcept { return FHorzGrid; }
    bool VertGridLines() const noexcept { return FVertGrid; }
    void SetGridLines(bool AHorz, bool AVert);
    // Text painted in the middle of the body while there are no rows ("Refreshing...please wait").
    void SetEmptyText(const std::wstring& AText);
    const std::wstring& EmptyText() const noexcept { return FEmptyText; }
    TImageList* Images = nullptr;

    // Geometry, in pixels.
    int RowHeight() const noexcept { return FRowHeight; }
    int HeaderHeight() const;
    // The node under a point of the client area, or kNoNode.
    int NodeAtPoint(int AX, int AY) const;
    // The rectangle of a node's expand button and check box in client coordinates (empty when none shown).
    RECT ButtonRect(int ANode) const;
    RECT CheckRect(int ANode) const;

    // Callbacks ---------------------------------------------------------------------------------------
    std::function<std::wstring(int ANode, int AColumn)> OnGetText;
    std::function<std::uint64_t(std::uint32_t AValue)> OnGetKey;
    std::function<int(int ANodeA, int ANodeB, int AColumn)> OnCompare;
    // Before each sort with OnCompare (an owner that compares derived keys makes them fresh here).
    std::function<void(int AColumn)> OnBeforeSort;
    std::function<void(int ANode, int AColumn, TCellStyle& AStyle)> OnGetCellStyle;
    std::function<int(int ANode)> OnGetImageIndex;
    // After a cell is painted (bars drawn over the cell).
    std::function<void(HDC ADC, int ANode, int AColumn, const RECT& ACell)> OnAfterCellPaint;
    // What OnAfterCellPaint draws in a row, as a number that changes whenever its pixels do. A change of the
    // owner's data repaints only the rows that look different; with OnAfterCellPaint but without this the
    // list cannot tell and repaints the whole body.
    std::function<std::uint64_t(int ANode)> OnGetRowPaintKey;
    std::function<void(int ANode)> OnChecked;
    std::function<bool(int ANode)> OnHasCheckBox;
    // A branch opened or closed through the control (mouse, keys, SetExpanded), not through Nodes().
    std::function<void(int ANode, bool AExpanded)> OnExpandedChanged;
    std::function<void(int ANode)> OnFocusChanged;
    std::function<void(int ANode)> OnDblClick;
    // Enter and Delete without Shift, Ctrl or Alt.
    std::function<void()> OnEnterKey;
    std::function<void()> OnDeleteKey;
    // Ctrl+A and Ctrl+C without Shift or Alt. Without OnSelectAllKey, Ctrl+A selects every row of a
    // MultiSelect list.
    std::function<void()> OnSelectAllKey;
    std::function<void()> OnCopyKey;
    // The sort column or direction changed by a header click (the owner saves the layout).
    std::function<void()> OnSortChanged;
    std::function<void()> OnColumnResize;
    std::function<void()> OnColumnDragged;
    TPopupMenu* HeaderPopupMenu = nullptr;

    // Layout ------------------------------------------------------------------------------------------
    TColumnsLayout ColumnsLayout() const override;
    void SetColumnsLayout(const TColumnsLayout& ALayout) override;

    void ApplyTheme() override;
    void ScaleForDpi(int AOldDpi, int ANewDpi) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // Paints the whole body into ADC (the bench and screenshots use it; WM_PAINT goes through here).
    void PaintBody(HDC ADC, const RECT& AClient);

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;

private:
    struct TColumnSpan {
        int Column;
        int Left, Right; // body coordinates before horizontal scrolling
    };
    std::vector<TColumnSpan> ColumnSpans() const;
    TPaintedRow RowShown(int ARow, const std::vector<TColumnSpan>& ASpans) const;
    int TotalColumnWidth() const;
    int BodyTop() const;
    void RebuildHeader();
    void UpdateMetrics();
    void UpdateScrollBars();
    void Redraw();
    // Invalidates the rows whose pixels the owner's change altered, or the whole body when that is unknown.
    void InvalidateChangedRows();
    // The keys of what the rows depend on, all together (the view) and one by one (a row slot).
    std::uint64_t ViewKey(const RECT& AClient) const;
    int RowSlots(const RECT& AClient) const;
    // Paints the rows that AClipDC shows of AUpdate (every row without AClipDC).
    void PaintRows(HDC ADC, const RECT& AClient, const RECT& AUpdate, HDC AClipDC);
    // Paints AUpdate of the window's DC through the band buffer, a few rows at a time.
    void PaintBuffered(HDC ADC, const RECT& AClient, const RECT& AUpdate);
    int Indent() const { return Scale(18); }
    int MainCellLeft(int ANode, int ASpanLeft) const; // where the text of the main cell may start
    void PaintRow(HDC ADC, int ARow, int AY, const RECT& AClient, const std::vector<TColumnSpan>& ASpans);
    bool HandleHeaderNotify(NMHDR& AHeader, LRESULT& AResult);
    void HeaderClicked(int AColumn);
    void ReadHeaderWidthsAndOrder();
    void KeyDown(WPARAM AKey);
    void CharTyped(wchar_t AChar);
    void MouseDown(int AX, int AY, bool ADouble);
    void MoveFocusToRow(int ARow, bool AExtend, bool AToggle);
    void ToggleCheck(int ANode);
    void ScrollTo(int ATopRow, int AXOffset);

    TTreeNodes FNodes;
    std::vector<TTreeColumn> FColumns;
    HWND FHeader = nullptr;
    bool FShowHeader = true;
    int FSortColumn = -1, FSortDirection = 0, FLineStyle = 0;
    bool FHorzGrid = false, FVertGrid = false, FFullVertGrid = false;
    std::wstring FEmptyText;
    int FUpdateCount = 0;
    int FHeaderUpdating = 0;
    bool FTracking = false; // a header divider is being dragged
    int FRowHeight = 18;
    int FXOffset = 0;
    int FFocusedColumn = 0;
    int FAnchorRow = -1;
    std::wstring FSearch;
    DWORD FSearchTime = 0;
    TFont FBoldFont;
    HFONT FBoldFor = nullptr;
    struct TScrollState {
        int VMax = -1, VPage = 0, VPos = 0, HMax = -1, HPage = 0, HPos = 0;
        bool operator==(const TScrollState&) const = default;
    } FScrollState;
    // Rows are composed off screen in a band a few rows tall, not in a bitmap of the whole body: a list's
    // buffer would otherwise hold megabytes for as long as the list lives.
    static constexpr int kBandRows = 2;
    TBitmap FBuffer;
    SIZE FBufferSize{};
    TRowPaintCache FPainted;
};

} // namespace vantora
