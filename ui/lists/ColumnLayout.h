#pragma once
// The column layout of a list: what a saved list layout keeps. Every list control of the toolkit offers it.
#include <vector>

namespace vantora {

struct TColumnState {
    int Width = 0;
    int Position = 0; // place in the display order
    bool Visible = true;
    bool operator==(const TColumnState&) const = default;
};

struct TColumnsLayout {
    std::vector<TColumnState> Columns; // by column index
    int LineStyle = 0;
    int SortColumn = -1;
    int SortDirection = 0; // 0 ascending, 1 descending
    bool HorzGridLines = false;
    bool VertGridLines = false;
    bool FullVertGridLines = false;
    bool operator==(const TColumnsLayout&) const = default;
};

class IColumnLayoutHost {
public:
    virtual TColumnsLayout ColumnsLayout() const = 0;
    // Applies a layout without raising the list's column-resize or column-move events (a restore must not
    // trigger a save). Columns beyond the list's own are ignored; positions that do not form an order of all
    // columns keep the current order.
    virtual void SetColumnsLayout(const TColumnsLayout& ALayout) = 0;

protected:
    ~IColumnLayoutHost() = default;
};

} // namespace vantora
