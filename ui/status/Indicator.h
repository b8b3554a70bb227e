#pragma once
// The segmented level meter: rows of short lines, dim above the level and lit from it down, drawn into a
// bitmap of the control's size kept from paint to paint, its rows written as pixels: some seventy small
// rectangles a paint, each a GDI call of a few microseconds under Wine, and a bitmap made per paint.
#include "ui/paint/PaintBuffer.h"
#include "ui/window/Window.h"

namespace vantora {

class TIndicator : public TWindow {
public:
    // 32 x 128 design pixels unless the arguments say otherwise.
    TIndicator(TWinControl* AParent, const TControlArgs& AArgs);

    int Position() const noexcept { return FPosition; }
    // Clamped to 0..100; repaints only on change.
    void SetPosition(int AValue);
    COLORREF Foreground() const noexcept { return FForeground; }
    void SetForeground(COLORREF AColor);
    COLORREF Background() const noexcept { return FBackground; }
    void SetBackground(COLORREF AColor);
    // Each channel of the foreground halved.
    COLORREF ShadowColor() const;

    std::function<void()> OnClick;

    // Draws the meter into ABuffer's pixels within ARect.
    void Draw(TDibSection& ABuffer, const RECT& ARect) const;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void Paint(HDC ADC, const RECT& AUpdate) override;

private:
    int FPosition = 0;
    COLORREF FForeground = RGB(0, 0xFF, 0), FBackground = RGB(0, 0, 0);
    TDibSection FBuffer;
};

} // namespace vantora
