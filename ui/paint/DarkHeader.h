#pragma once
// The system draws header controls light whatever the theme; in the dark theme the lists of the toolkit
// draw their headers with this custom-draw handler.
#include <windows.h>
#include <commctrl.h>

namespace vantora {

// Handles NM_CUSTOMDRAW of a header in the dark theme (returns false in the light one, leaving the drawing
// to the system). ASortItem is the header item that shows the sort glyph (-1: none); ADirection 0 ascending.
bool DrawDarkHeader(NMCUSTOMDRAW& ADraw, int ASortItem, int ADirection, int ADpi, LRESULT& AResult);

} // namespace vantora
