#pragma once
// The arithmetic of the segmented level meter: rows of two lines three pixels apart, dim above the level
// and lit from it down to the last row.
#include "core/controls/ColorRef.h"

namespace vantora {

// The position held within 0..100.
int ClampIndicatorPosition(int APosition);
// Rows drawn by a meter AHeight pixels high: height div 3 - 1 (none below 6 pixels).
int IndicatorRowCount(int AHeight);
// The first lit row: round((rows - 1) / 100 x (100 - position)); 100 lights every row, 0 the last only.
int IndicatorThreshold(int AHeight, int APosition);
// The colour of the dim rows: each channel of the foreground halved.
inline TColorRef IndicatorShadowColor(TColorRef AForeground) {
    return HalveColor(AForeground);
}

// Row AIndex: two horizontal lines at Y1 and Y2, each in two halves, the left one from LeftFrom down to
// LeftTo and the right one from RightFrom up to RightTo (inclusive ends).
struct TIndicatorRow {
    int Y1, Y2;
    int LeftFrom, LeftTo;
    int RightFrom, RightTo;
};
TIndicatorRow IndicatorRow(int AWidth, int AIndex);

} // namespace vantora
