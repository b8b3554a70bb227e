/*
 * Draws a level meter into a bitmap the control keeps, then copies it to the window. The setters
 * invalidate without erasing, and Paint sizes the buffer to the client area, falling back to a
 * plain background fill when that fails. Draw fills the background, then colours each row from
 * IndicatorRow: rows before the threshold in the shadow colour, the rest in the foreground.
 */
#include "ui/status/Indicator.h"
#include "core/controls/IndicatorMath.h"
#include "ui/paint/PaintBuffer.h"

namespace vantora {

TIndicator::TIndicator(TWinControl* AParent, const TControlArgs& AArgs) : TWindow(AParent) {
    SetName(AArgs.Name);
    FAlign = AArgs.Align;
    // Only when both width and height equal the defaults of TControlArgs is the size 32 x 128; a
    // single given dimension keeps both as given.
    const bool defaultSize = AArgs.Width == TControlArgs{}.Width && AArgs.Height == TControlArgs{}.Height;
    Create({.ShortName = L"Indicator",
            .Style = WS_VISIBLE,
            .X = AArgs.X,
            .Y = AArgs.Y,
            .Width = defaultSize ? 32 : AArgs.Width,
            .Height = defaultSize ? 128 : AArgs.Height});
}

void TIndicator::SetPosition(int AValue) {
    const int v = ClampIndicatorPosition(AValue);
    // An unchanged value after clamping costs no repaint.
    if (v == FPosition) return;
    FPosition = v;
    if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

void TIndicator::SetForeground(COLORREF AColor) {
    FForeground = AColor;
    if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

void TIndicator::SetBackground(COLORREF AColor) {
    FBackground = AColor;
    if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

COLORREF TIndicator::ShadowColor() const {
    return IndicatorShadowColor(FForeground);
}

LRESULT TIndicator::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (AMsg == WM_ERASEBKGND) return 1;
    if (AMsg == WM_LBUTTONUP && OnClick) {
        OnClick();
        return 0;
    }
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

void TIndicator::Paint(HDC ADC, const RECT&) {
    RECT rc;
    GetClientRect(FHandle, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return;
    if (!FBuffer.Create(ADC, rc.right, rc.bottom)) {
        FillSolid(ADC, rc, FBackground);
        return;
    }
    Draw(FBuffer, rc);
    BitBlt(ADC, 0, 0, rc.right, rc.bottom, FBuffer.DC(), 0, 0, SRCCOPY);
}

void TIndicator::Draw(TDibSection& ABuffer, const RECT& R) const {
    FillPixels(ABuffer, R, FBackground);
    const int w = R.right - R.left, h = R.bottom - R.top;
    // IndicatorThreshold turns the client height and position into the index of the first lit row.
    const int rows = IndicatorRowCount(h), threshold = IndicatorThreshold(h, FPosition);
    for (int i = 0; i < rows; ++i) {
        const TIndicatorRow row = IndicatorRow(w, i);
        const COLORREF c = i < threshold ? ShadowColor() : FForeground;
        // Both lines of a row at once: 2 pixels high, each half as a rectangle (inclusive ends).
        if (row.LeftFrom >= row.LeftTo)
            FillPixels(ABuffer,
                       {R.left + row.LeftTo, R.top + row.Y1, R.left + row.LeftFrom + 1, R.top + row.Y2 + 1},
                       c);
        // Each half is filled only when its ends are in order; the ends are inclusive, hence the
        // added 1 on the right and bottom edges.
        if (row.RightTo >= row.RightFrom)
            FillPixels(ABuffer,
                       {R.left + row.RightFrom, R.top + row.Y1, R.left + row.RightTo + 1, R.top + row.Y2 + 1},
                       c);
    }
}

} // namespace vantora
