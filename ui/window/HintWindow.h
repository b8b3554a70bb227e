#pragma once
// A translucent hint window (layered, topmost, never activated, transparent to the mouse) that shows a
// text near a point of the screen.
#include "ui/window/Window.h"

namespace vantora {

class THintWindow : public TWindow {
public:
    explicit THintWindow(BYTE AAlpha = 180);
    BYTE Alpha() const noexcept { return FAlpha; }
    void SetAlpha(BYTE AAlpha);
    // Shows the text with its top-left corner at the screen point, kept inside the monitor's work area.
    void ActivateHint(const std::wstring& AText, POINT AAt);
    void HideHint();
    const std::wstring& Text() const noexcept { return FText; }

protected:
    void Paint(HDC ADC, const RECT& AUpdate) override;
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;

private:
    std::wstring FText;
    BYTE FAlpha;
};

} // namespace vantora
