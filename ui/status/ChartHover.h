#pragma once
// The hint of a chart that follows the mouse, shared by the area chart and the per-processor grid: a move
// over the window asks once for its leaving, a text shows (or moves) the shared hint at a point of the
// window, and an empty text or the mouse leaving hides it.
#include <windows.h>
#include <string>

namespace vantora {

class THintWindow;

class TChartHover {
public:
    // The mouse moved over AWindow.
    void Moved(HWND AWindow);
    // Shows AText in AHint at the client point AAt of AWindow; an empty text hides the hint.
    void Show(THintWindow* AHint, HWND AWindow, const std::wstring& AText, POINT AAt);
    void Hide(THintWindow* AHint);
    // The mouse left the window, or the window goes: the tracking ends and the hint hides.
    void Left(THintWindow* AHint);

private:
    bool FTracking = false, FShown = false;
};

} // namespace vantora
