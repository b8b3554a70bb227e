/*
 * Keeps a 64-bit range and progress and repaints by invalidation whenever a setting changes. The
 * percent computed from them drives all drawing. Paint hands the whole client area to Draw, which
 * frames it, fills the back colour, draws the bar, pie or needle, then lays the text over it,
 * either in a fixed colour or inverted by exclusive-or.
 */
#include "ui/status/Gauge.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include "core/controls/GaugeMath.h"
#include "ui/window/Form.h"
#include "ui/paint/PaintBuffer.h"
#include "ui/paint/Theme.h"

namespace vantora {

TGaugeEx::TGaugeEx(TWinControl* AParent, const TControlArgs& AArgs) : TWindow(AParent) {
    SetName(AArgs.Name);
    FAlign = AArgs.Align;
    FText = AArgs.Caption;
    Create({.ShortName = L"Gauge",
            .Style = WS_VISIBLE,
            .X = AArgs.X,
            .Y = AArgs.Y,
            .Width = AArgs.Width,
            .Height = AArgs.Height});
}

void TGaugeEx::Repaint() {
    // Before the window exists this does nothing; FALSE skips erasing, as Draw covers the whole
    // client area.
    if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

bool TGaugeEx::SetMinValue(std::int64_t AValue) {
    return SetRange(AValue, FMax);
}

bool TGaugeEx::SetMaxValue(std::int64_t AValue) {
    return SetRange(FMin, AValue);
}

bool TGaugeEx::SetRange(std::int64_t AMin, std::int64_t AMax) {
    // Equal bounds are accepted; a minimum above the maximum is refused before any field changes,
    // so SetMinValue(150) with a maximum of 100 leaves both as they were.
    if (AMin > AMax) return false;
    if (AMin == FMin && AMax == FMax) return true;
    FMin = AMin;
    FMax = AMax;
    // The kept progress goes through ClampGaugeProgress with the new bounds, as the old value may
    // lie outside them.
    FProgress = ClampGaugeProgress(FMin, FMax, FProgress);
    Repaint();
    return true;
}

void TGaugeEx::SetProgress(std::int64_t AValue) {
    // The percent is compared before and after, so a step too small to change it costs no repaint.
    const int before = PercentDone();
    FProgress = ClampGaugeProgress(FMin, FMax, AValue);
    if (PercentDone() != before) Repaint();
}

void TGaugeEx::AddProgress(std::int64_t AValue) {
    // Saturating: a sum beyond the 64-bit range is beyond the maximum anyway.
    std::int64_t sum;
    // __builtin_add_overflow reports an overflow of the 64-bit sum; only a nonzero AValue can
    // cause one, and its sign picks the end the sum saturates to.
    if (__builtin_add_overflow(FProgress, AValue, &sum)) sum = AValue > 0 ? FMax : FMin;
    FProgress = ClampGaugeProgress(FMin, FMax, sum);
    Repaint();
}

int TGaugeEx::PercentDone() const {
    return GaugePercentDone(FMin, FMax, FProgress);
}

void TGaugeEx::SetText(const std::wstring& AText) {
    if (AText == FText) return;
    FText = AText;
    Repaint();
}

std::wstring TGaugeEx::ShownText() const {
    return GaugeText(FText, PercentDone(), FProgressInText);
}

void TGaugeEx::SetKind(TGaugeKind AKind) {
    FKind = AKind;
    Repaint();
}

void TGaugeEx::SetShowText(bool AValue) {
    FShowText = AValue;
    Repaint();
}

void TGaugeEx::SetProgressInText(bool AValue) {
    FProgressInText = AValue;
    Repaint();
}

void TGaugeEx::SetFixedFontColor(bool AValue) {
    FFixedFontColor = AValue;
    Repaint();
}

void TGaugeEx::SetBorderStyle(TGaugeBorderStyle AValue) {
    FBorderStyle = AValue;
    Repaint();
}

void TGaugeEx::SetForeColor(COLORREF AColor) {
    FForeColor = AColor;
    Repaint();
}

void TGaugeEx::SetBackColor(COLORREF AColor) {
    FBackColor = AColor;
    Repaint();
}

void TGaugeEx::SetFontColor(COLORREF AColor) {
    FFontColor = AColor;
    Repaint();
}

LRESULT TGaugeEx::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    switch (AMsg) {
    case WM_ERASEBKGND:
        return 1; // painted whole in Paint
    case WM_LBUTTONUP:
        // The click fires on button release; the message is answered here even without a handler
        // and is not passed on.
        if (OnClick) OnClick();
        return 0;
    case WM_LBUTTONDBLCLK:
        if (OnDblClick) OnDblClick();
        return 0;
    }
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

void TGaugeEx::Paint(HDC ADC, const RECT&) {
    RECT rc;
    GetClientRect(FHandle, &rc);
    TPaintBuffer buffer(ADC, rc);
    Draw(buffer.DC(), rc);
}

void TGaugeEx::Draw(HDC ADC, const RECT& ARect) {
    RECT inner = ARect;
    if (FBorderStyle == TGaugeBorderStyle::bsSingle) {
        FrameRect(ADC, &ARect, TTheme::Instance().Brush(TTheme::Instance().Palette().Border));
        // The frame takes the outermost pixel on every side: a 100 x 20 client leaves a 98 x 18
        // inner area.
        InflateRect(&inner, -1, -1);
    }
    if (inner.right <= inner.left || inner.bottom <= inner.top) return;
    const int percent = PercentDone();
    FillSolid(ADC, inner, FBackColor);
    DrawKind(ADC, inner, percent);
    if (FShowText) PaintText(ADC, inner);
}

void TGaugeEx::DrawKind(HDC ADC, const RECT& R, int APercent) const {
    const int w = R.right - R.left, h = R.bottom - R.top;
    switch (FKind) {
    case TGaugeKind::gkText:
        break;
    case TGaugeKind::gkHorizontalBar:
        FillSolid(ADC, {R.left, R.top, R.left + GaugeBarLength(w, APercent), R.bottom}, FForeColor);
        break;
    case TGaugeKind::gkVerticalBar:
        FillSolid(ADC, {R.left, R.bottom - GaugeBarLength(h, APercent), R.right, R.bottom}, FForeColor);
        break;
    case TGaugeKind::gkPie:
    case TGaugeKind::gkNeedle: {
        const int side = std::min(w, h);
        // The dial is the largest square centred in the inner area: for 100 x 40 the side is 40,
        // the square runs from x 30 to 70, the centre is (50, 20) and the radius 20.
        const RECT c{R.left + (w - side) / 2, R.top + (h - side) / 2, R.left + (w - side) / 2 + side,
                     R.top + (h - side) / 2 + side};
        const double cx = (c.left + c.right) / 2.0, cy = (c.top + c.bottom) / 2.0, r = side / 2.0;
        TSelectGuard pen(ADC, GetStockObject(DC_PEN));
        TSelectGuard brush(ADC, GetStockObject(DC_BRUSH));
        SetDCPenColor(ADC, FForeColor);
        SetDCBrushColor(ADC, FBackColor);
        Ellipse(ADC, c.left, c.top, c.right, c.bottom);
        // Clockwise from the top, as far as the percent done.
        const double a = APercent / 100.0 * 2 * std::numbers::pi;
        // At 25 % the angle is a quarter turn, so with that centre the end point is (70, 20), the
        // right-hand edge.
        const int ex = static_cast<int>(std::lround(cx + r * std::sin(a)));
        const int ey = static_cast<int>(std::lround(cy - r * std::cos(a)));
        if (FKind == TGaugeKind::gkNeedle) {
            MoveToEx(ADC, static_cast<int>(cx), static_cast<int>(cy), nullptr);
            LineTo(ADC, ex, ey);
        } else if (APercent >= 100) {
            SetDCBrushColor(ADC, FForeColor);
            Ellipse(ADC, c.left, c.top, c.right, c.bottom);
        } else if (APercent > 0) {
            SetDCBrushColor(ADC, FForeColor);
            SetArcDirection(ADC, AD_CLOCKWISE);
            // The sector runs from the top of the circle clockwise to the end point; the direction
            // is set back to the default afterwards, as the DC keeps it.
            Pie(ADC, c.left, c.top, c.right, c.bottom, static_cast<int>(cx), c.top, ex, ey);
            SetArcDirection(ADC, AD_COUNTERCLOCKWISE);
        }
        break;
    }
    }
}

void TGaugeEx::PaintText(HDC ADC, const RECT& AInner) {
    const std::wstring text = ShownText();
    if (text.empty()) return;
    TForm* form = Form();
    HFONT font = form ? form->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    RECT r = AInner;
    const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (FFixedFontColor) {
        TSelectGuard sel(ADC, font);
        SetBkMode(ADC, TRANSPARENT);
        SetTextColor(ADC, FFontColor != CLR_INVALID ? FFontColor : TTheme::Instance().Palette().PanelText);
        ::DrawTextW(ADC, text.c_str(), static_cast<int>(text.size()), &r, fmt);
        return;
    }
    // White text on a black copy, combined by exclusive-or: the text shows inverted over bar and background.
    const int w = AInner.right - AInner.left, h = AInner.bottom - AInner.top;
    // A white-on-black copy of the text is combined by SRCINVERT: black pixels leave the gauge as
    // it is and white ones invert each channel, so a black bar under the text turns white and a
    // white background black.
    TMemoryDC mask(CreateCompatibleDC(ADC));
    TBitmap bmp(CreateCompatibleBitmap(ADC, w, h));
    // When the DC or bitmap cannot be made, the text is left out and the bar stays.
    if (!mask || !bmp) return;
    TSelectGuard selBmp(mask.Get(), bmp.Get());
    TSelectGuard selFont(mask.Get(), font);
    RECT m{0, 0, w, h};
    FillSolid(mask.Get(), m, RGB(0, 0, 0));
    SetBkMode(mask.Get(), TRANSPARENT);
    SetTextColor(mask.Get(), RGB(0xFF, 0xFF, 0xFF));
    ::DrawTextW(mask.Get(), text.c_str(), static_cast<int>(text.size()), &m, fmt);
    BitBlt(ADC, AInner.left, AInner.top, w, h, mask.Get(), 0, 0, SRCINVERT);
}

} // namespace vantora
