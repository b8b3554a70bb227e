#pragma once
// Where the parts of a list's file-reputation cell go: a bar whose red share is the number of engines that
// flag the file out of those that scanned it, and the "positives/total" text at the right of the cell.
#include <string>
#include "core/controls/ColorRef.h"
#include "core/controls/DockLayout.h"

namespace vantora {

inline constexpr TColorRef kVTBarFlagged = MakeColorRef(0xC0, 0xC0, 0xC0); // silver
inline constexpr TColorRef kVTBarClean = MakeColorRef(0x00, 0xFF, 0x00);   // lime
inline constexpr TColorRef kVTBarPositives = MakeColorRef(0xFF, 0x00, 0x00);

// "%d/%d" of positives and total.
std::wstring VirusTotalCellText(int APositives, int ATotal);

struct TVirusTotalCellLayout {
    bool Visible = false; // false when nothing was scanned (total 0): the cell stays empty
    TRectI Bar;           // the whole bar (empty when the cell is too narrow for it)
    TColorRef BarColor = kVTBarClean;
    TRectI Positives; // its red left part (empty without positives)
    TRectI Text;      // where the text is drawn, vertically centred
};

// The bar is the cell less 5 pixels left and right and 7 top and bottom, ending the text width plus 5 pixels
// further left; the red part never comes closer than 3 pixels to the cell's right edge.
TVirusTotalCellLayout VirusTotalCellLayout(const TRectI& ACell, int APositives, int ATotal, int ATextWidth);

} // namespace vantora
