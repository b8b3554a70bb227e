#pragma once
// The segmented level meter: rows of short lines, dim above the level and lit from it down, drawn through an
// off-screen bitmap of the control's size.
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

    void Draw(HDC ADC, const RECT& ARect) const;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void Paint(HDC ADC, const RECT& AUpdate) override;

private:
    int FPosition = 0;
    COLORREF FForeground = RGB(0, 0xFF, 0), FBackground = RGB(0, 0, 0);
};

} // namespace vantora
