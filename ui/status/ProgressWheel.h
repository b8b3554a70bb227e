#pragma once
// The ring dial: a disc of the remaining share, a sector of the share done, an inner disc and the percent in
// the middle. Drawn at three times its size and scaled down with half-tone stretching for smooth edges.
#include "core/controls/WheelMath.h"
#include "ui/window/Window.h"

namespace vantora {

class TProgressWheel : public TWindow {
public:
    TProgressWheel(TWinControl* AParent, const TControlArgs& AArgs);

    int Min() const noexcept { return FMin; }
    int Max() const noexcept { return FMax; }
    int Position() const noexcept { return FPosition; }
    // The maximum stays above the minimum (a value not above it becomes minimum + 1) and the position within.
    void SetMin(int AValue);
    void SetMax(int AValue);
    void SetPosition(int AValue);
    int InnerSize() const noexcept { return FInnerSize; }
    // 0..99 percent of the dial's diameter.
    void SetInnerSize(int AValue);
    int StartAngle() const noexcept { return FStartAngle; }
    void SetStartAngle(int AValue);
    TProgressAlign ProgressAlign() const noexcept { return FAlign2; }
    void SetProgressAlign(TProgressAlign AValue);
    TGradientMode GradientMode() const noexcept { return FGradientMode; }
    void SetGradientMode(TGradientMode AValue);
    bool ShowText() const noexcept { return FShowText; }
    void SetShowText(bool AValue);

    COLORREF ColorDoneMin() const noexcept { return FColorDoneMin; }
    COLORREF ColorDoneMax() const noexcept { return FColorDoneMax; }
    COLORREF ColorRemain() const noexcept { return FColorRemain; }
    COLORREF ColorInner() const noexcept { return FColorInner; }
    void SetColorDoneMin(COLORREF AColor);
    void SetColorDoneMax(COLORREF AColor);
    void SetColorRemain(COLORREF AColor);
    void SetColorInner(COLORREF AColor);
    void SetFontColor(COLORREF AColor);

    // The text as drawn: the percent done, or what OnText makes of it.
    std::wstring Text() const;
    std::function<void(const TProgressWheel& ASender, std::wstring& AText)> OnText;
    std::function<void()> OnClick;

    // The ring's remaining part in the light and the dark style.
    static constexpr COLORREF kLightRemain = RGB(192, 192, 192), kDarkRemain = RGB(0x55, 0x55, 0x55);
    // The style's panel colour as the control's and the inner disc's colour, the ring's remaining part in the
    // style's grey, and the style's text colour.
    // Runs on every theme change while FollowTheme is true.
    void SetTheme();
    bool FollowTheme = true;
    void ApplyTheme() override;

    void Draw(HDC ADC, const RECT& ARect);

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void Paint(HDC ADC, const RECT& AUpdate) override;

private:
    void Repaint();
    void DrawDial(HDC ADC, int ASide) const;

    int FMin = 0, FMax = 100, FPosition = 0, FInnerSize = 75, FStartAngle = 0;
    TProgressAlign FAlign2 = TProgressAlign::paCenter;
    TGradientMode FGradientMode = TGradientMode::gmNone;
    bool FShowText = true;
    COLORREF FColorDoneMin = RGB(128, 0, 0), FColorDoneMax = RGB(255, 0, 0), FColorRemain = kLightRemain,
             FColorInner = RGB(255, 255, 255);
};

} // namespace vantora
