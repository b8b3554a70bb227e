/*
 * Keeps two flags per chart, leave tracking and a hint shown by this chart, so the shared hint
 * window is shown or hidden only on this chart's behalf.
 */
#include "ui/status/ChartHover.h"
#include "ui/window/HintWindow.h"

namespace vantora {

void TChartHover::Moved(HWND AWindow) {
    if (FTracking) return;
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, AWindow, 0};
    // The result is kept, so a failed request is tried again on the next move.
    FTracking = TrackMouseEvent(&tme);
}

void TChartHover::Show(THintWindow* AHint, HWND AWindow, const std::wstring& AText, POINT AAt) {
    if (!AHint || AText.empty()) {
        Hide(AHint);
        return;
    }
    ClientToScreen(AWindow, &AAt);
    AHint->ActivateHint(AText, AAt);
    FShown = true;
}

void TChartHover::Hide(THintWindow* AHint) {
    if (FShown && AHint) AHint->HideHint();
    FShown = false;
}

void TChartHover::Left(THintWindow* AHint) {
    FTracking = false;
    Hide(AHint);
}

} // namespace vantora
