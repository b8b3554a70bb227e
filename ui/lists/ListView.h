#pragma once
// A report-style list of the system: virtual rows whose cell text is asked for when painted, columns that
// can be resized, dragged, hidden and sorted, grid lines, and a header menu. It keeps its column layout
// through IColumnLayoutHost.
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include <vector>
#include "ui/lists/ColumnLayout.h"
#include "ui/controls/NativeControl.h"

namespace vantora {

class TPopupMenu;

class TListView : public TNativeControl, public IColumnLayoutHost {
public:
    TListView(TWinControl* AParent, const TControlArgs& AArgs);

    int AddColumn(const std::wstring& ACaption, int AWidth);
    int ColumnCount() const noexcept { return static_cast<int>(FHidden.size()); }
    void SetColumnVisible(int AIndex, bool AVisible);
    bool ColumnVisible(int AIndex) const;

    // Virtual rows: the count, and the text of a cell on demand.
    void SetRowCount(int ACount);
    int RowCount() const;
    std::function<std::wstring(int ARow, int AColumn)> OnGetText;

    // The sort indicator in the header (the owner sorts its records).
    void SetSort(int AColumn, int ADirection);

    TColumnsLayout ColumnsLayout() const override;
    void SetColumnsLayout(const TColumnsLayout& ALayout) override;

    TPopupMenu* HeaderPopupMenu = nullptr;
    std::function<void(int AColumn)> OnHeaderClick;
    std::function<void()> OnColumnResize;
    std::function<void()> OnColumnDragged;

    bool HandleNotify(NMHDR& AHeader, LRESULT& AResult) override;
    HBRUSH HandleCtlColor(HDC ADC) override;
    void ApplyTheme() override;
    // Column widths follow the window's DPI.
    void ScaleForDpi(int AOldDpi, int ANewDpi) override;

protected:
    LRESULT SubclassProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;

private:
    HWND Header() const;
    bool DrawDarkHeader(NMCUSTOMDRAW& ADraw, LRESULT& AResult);
    void UpdateGridLines();
    std::vector<int> ColumnOrder() const;

    std::vector<int> FHidden; // width to restore for a hidden column, 0 when visible
    int FSortColumn = -1, FSortDirection = 0, FLineStyle = 0;
    bool FHorzGrid = false, FVertGrid = false, FFullVertGrid = false;
    int FUpdating = 0;
    std::wstring FTextBuffer;
};

} // namespace vantora
