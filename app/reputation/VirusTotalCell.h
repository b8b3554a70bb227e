#pragma once
// The file-reputation cell of the lists: a bar of the engines that flag the file among those that scanned it,
// and "positives/total" beside it. Lists call it from their after-paint callback with the cell's rectangle.
#include <windows.h>

namespace vantora {

// Draws nothing when ATotal is 0. The text is drawn transparently in the DC's current font and ATextColor.
void DrawVirusTotalCell(HDC ADC, const RECT& ACell, int APositives, int ATotal, COLORREF ATextColor);

} // namespace vantora
