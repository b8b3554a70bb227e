#pragma once
// The text gauge of the status header: a bar (or pie, or needle) of the progress within its range, with a
// text that shows inverted over the bar and the background.
#include <cstdint>
#include "ui/window/Window.h"

namespace vantora {

enum class TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
enum class TGaugeBorderStyle { bsNone, bsSingle };

class TGaugeEx : public TWindow {
public:
    TGaugeEx(TWinControl* AParent, const TControlArgs& AArgs);

    std::int64_t MinValue() const noexcept { return FMin; }
    std::int64_t MaxValue() const noexcept { return FMax; }
    // A minimum above the maximum (or a maximum below the minimum) is refused: false, nothing changes.
    bool SetMinValue(std::int64_t AValue);
    bool SetMaxValue(std::int64_t AValue);
    // Both at once, as when the gauge is loaded; false for AMin > AMax.
    bool SetRange(std::int64_t AMin, std::int64_t AMax);

    std::int64_t Progress() const noexcept { return FProgress; }
    // Clamped to the range; repaints only when the percent done changes.
    void SetProgress(std::int64_t AValue);
    // Progress + AValue, and a repaint.
    void AddProgress(std::int64_t AValue);
    int PercentDone() const;

    const std::wstring& Text() const noexcept { return FText; }
    void SetText(const std::wstring& AText);
    // The text as drawn (with the percent when ProgressInText).
    std::wstring ShownText() const;

    TGaugeKind Kind() const noexcept { return FKind; }
    void SetKind(TGaugeKind AKind);
    bool ShowText() const noexcept { return FShowText; }
    void SetShowText(bool AValue);
    bool ProgressInText() const noexcept { return FProgressInText; }
    void SetProgressInText(bool AValue);
    // True: the text is drawn once in the font colour instead of inverted.
    bool FixedFontColor() const noexcept { return FFixedFontColor; }
    void SetFixedFontColor(bool AValue);
    TGaugeBorderStyle BorderStyle() const noexcept { return FBorderStyle; }
    void SetBorderStyle(TGaugeBorderStyle AValue);
    COLORREF ForeColor() const noexcept { return FForeColor; }
    void SetForeColor(COLORREF AColor);
    COLORREF BackColor() const noexcept { return FBackColor; }
    void SetBackColor(COLORREF AColor);
    // The colour of a fixed text; CLR_INVALID follows the theme.
    void SetFontColor(COLORREF AColor);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

    // Draws the gauge into ADC over the rectangle ARect (also used for screenshots of the control alone).
    void Draw(HDC ADC, const RECT& ARect);

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void Paint(HDC ADC, const RECT& AUpdate) override;

private:
    void Repaint();
    void DrawKind(HDC ADC, const RECT& AInner, int APercent) const;
    void PaintText(HDC ADC, const RECT& AInner);

    std::int64_t FMin = 0, FMax = 100, FProgress = 0;
    std::wstring FText;
    TGaugeKind FKind = TGaugeKind::gkHorizontalBar;
    bool FShowText = true, FProgressInText = true, FFixedFontColor = false;
    TGaugeBorderStyle FBorderStyle = TGaugeBorderStyle::bsSingle;
    COLORREF FForeColor = RGB(0, 0, 0), FBackColor = RGB(0xFF, 0xFF, 0xFF);
};

} // namespace vantora
