#include "ui/status/ProgressWheel.h"
#include <cmath>
#include <numbers>
#include "ui/paint/ControlLook.h"
#include "ui/window/Form.h"
#include "ui/paint/PaintBuffer.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// The dial is drawn this many times larger than shown.
constexpr int kOversample = 3;
// gmAngle paints the done sector in slices of this many degrees.
constexpr double kAngleSlice = 3.0;

POINT OnCircle(double ACx, double ACy, double AR, double ADegrees) {
    const double a = ADegrees * std::numbers::pi / 180.0;
    return {static_cast<LONG>(std::lround(ACx + AR * std::sin(a))),
            static_cast<LONG>(std::lround(ACy - AR * std::cos(a)))};
}

// A sector from AFrom to ATo degrees, clockwise from the top, of the disc ASide wide.
void Sector(HDC ADC, int ASide, double AFrom, double ATo, COLORREF AColor) {
    const double sweep = ATo - AFrom;
    if (sweep <= 0) return;
    SetDCBrushColor(ADC, AColor);
    if (sweep >= 360) {
        Ellipse(ADC, 0, 0, ASide + 1, ASide + 1);
        return;
    }
    const double c = ASide / 2.0;
    const POINT a = OnCircle(c, c, c, AFrom), b = OnCircle(c, c, c, ATo);
    // Equal end points would draw the whole ellipse; such a sector is too thin to show.
    if (a.x == b.x && a.y == b.y) return;
    Pie(ADC, 0, 0, ASide + 1, ASide + 1, a.x, a.y, b.x, b.y);
}

} // namespace

TProgressWheel::TProgressWheel(TWinControl* AParent, const TControlArgs& AArgs) : TWindow(AParent) {
    SetName(AArgs.Name);
    FAlign = AArgs.Align;
    // The window's background is never erased: Paint covers it whole, through the buffer.
    Create({.ShortName = L"ProgressWheel",
            .Style = WS_VISIBLE,
            .X = AArgs.X,
            .Y = AArgs.Y,
            .Width = AArgs.Width,
            .Height = AArgs.Height});
}

void TProgressWheel::Repaint() {
    if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

void TProgressWheel::SetMin(int AValue) {
    FMin = AValue;
    FMax = WheelMax(FMin, FMax);
    FPosition = ClampWheelPosition(FMin, FMax, FPosition);
    Repaint();
}

void TProgressWheel::SetMax(int AValue) {
    FMax = WheelMax(FMin, AValue);
    FPosition = ClampWheelPosition(FMin, FMax, FPosition);
    Repaint();
}

void TProgressWheel::SetPosition(int AValue) {
    const int v = ClampWheelPosition(FMin, FMax, AValue);
    if (v == FPosition) return;
    FPosition = v;
    Repaint();
}

void TProgressWheel::SetInnerSize(int AValue) {
    FInnerSize = ClampWheelInnerSize(AValue);
    Repaint();
}

void TProgressWheel::SetStartAngle(int AValue) {
    FStartAngle = AValue;
    Repaint();
}

void TProgressWheel::SetProgressAlign(TProgressAlign AValue) {
    FAlign2 = AValue;
    Repaint();
}

void TProgressWheel::SetGradientMode(TGradientMode AValue) {
    FGradientMode = AValue;
    Repaint();
}

void TProgressWheel::SetShowText(bool AValue) {
    FShowText = AValue;
    Repaint();
}

void TProgressWheel::SetColorDoneMin(COLORREF AColor) {
    FColorDoneMin = AColor;
    Repaint();
}

void TProgressWheel::SetColorDoneMax(COLORREF AColor) {
    FColorDoneMax = AColor;
    Repaint();
}

void TProgressWheel::SetColorRemain(COLORREF AColor) {
    FColorRemain = AColor;
    Repaint();
}

void TProgressWheel::SetColorInner(COLORREF AColor) {
    FColorInner = AColor;
    Repaint();
}

void TProgressWheel::SetFontColor(COLORREF AColor) {
    FFontColor = AColor;
    Repaint();
}

std::wstring TProgressWheel::Text() const {
    std::wstring text = WheelText(FPosition, FMin, FMax);
    if (OnText) OnText(*this, text);
    return text;
}

void TProgressWheel::SetTheme() {
    const auto& p = TTheme::Instance().Palette();
    FColor = StylePanelColor(p);
    FColorInner = FColor;
    // The ring's remaining part: light grey on the light face, a grey a step above the dark face.
    FColorRemain = p.Dark ? kDarkRemain : kLightRemain;
    FFontColor = p.PanelText;
    Repaint();
}

void TProgressWheel::ApplyTheme() {
    if (FollowTheme) SetTheme();
    TWindow::ApplyTheme();
}

LRESULT TProgressWheel::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (AMsg == WM_ERASEBKGND) return 1;
    if (AMsg == WM_LBUTTONUP && OnClick) {
        OnClick();
        return 0;
    }
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

void TProgressWheel::Paint(HDC ADC, const RECT&) {
    RECT rc;
    GetClientRect(FHandle, &rc);
    TPaintBuffer buffer(ADC, rc);
    Draw(buffer.DC(), rc);
}

void TProgressWheel::DrawDial(HDC ADC, int ASide) const {
    TSelectGuard pen(ADC, GetStockObject(NULL_PEN));
    TSelectGuard brush(ADC, GetStockObject(DC_BRUSH));
    SetDCBrushColor(ADC, FColorRemain);
    // A null pen leaves out the right and bottom edge: one more pixel each way.
    Ellipse(ADC, 0, 0, ASide + 1, ASide + 1);
    if (FPosition > FMin) {
        const double from = WheelAngle(FMin, FMin, FMax, FStartAngle);
        const double to = WheelAngle(FPosition, FMin, FMax, FStartAngle);
        SetArcDirection(ADC, AD_CLOCKWISE);
        if (FGradientMode == TGradientMode::gmAngle) {
            // The colour follows the angle from ColorDoneMin at the start to ColorDoneMax at a full turn.
            for (double a = from; a < to; a += kAngleSlice) {
                const double end = std::min(a + kAngleSlice + 0.5, to); // overlap: no seams
                Sector(ADC, ASide, a, end,
                       static_cast<COLORREF>(
                           InterpolateColor(FColorDoneMin, FColorDoneMax, (a - from) / 360.0)));
            }
        } else {
            Sector(ADC, ASide, from, to,
                   static_cast<COLORREF>(
                       WheelDoneColor(FGradientMode, FColorDoneMin, FColorDoneMax, FPosition, FMin, FMax)));
        }
        SetArcDirection(ADC, AD_COUNTERCLOCKWISE);
    }
    if (FInnerSize > 0) {
        const int d = ASide * FInnerSize / 100, off = (ASide - d) / 2;
        SetDCBrushColor(ADC, FColorInner);
        Ellipse(ADC, off, off, off + d + 1, off + d + 1);
    }
}

void TProgressWheel::Draw(HDC ADC, const RECT& R) {
    const COLORREF back = BackgroundColor();
    FillSolid(ADC, R, back);
    const TRectI dial = WheelDialRect(R.right - R.left, R.bottom - R.top, FAlign2);
    const int side = dial.Width();
    if (side > 0) {
        // Drawn three times larger and averaged down 3 x 3 into smooth edges; the averaging is done here
        // because half-tone stretching does not smooth on every implementation of the system.
        const int big = side * kOversample;
        TDibSection large, small;
        if (large.Create(ADC, big, big) && small.Create(ADC, side, side)) {
            FillSolid(large.DC(), {0, 0, big, big}, back);
            DrawDial(large.DC(), big);
            GdiFlush();
            const std::uint32_t* src = large.Bits();
            std::uint32_t* dst = small.Bits();
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    unsigned r = 0, g = 0, b = 0;
                    for (int dy = 0; dy < kOversample; ++dy) {
                        const std::uint32_t* row = src + (y * kOversample + dy) * big + x * kOversample;
                        for (int dx = 0; dx < kOversample; ++dx) {
                            r += row[dx] >> 16 & 0xFF;
                            g += row[dx] >> 8 & 0xFF;
                            b += row[dx] & 0xFF;
                        }
                    }
                    constexpr unsigned n = kOversample * kOversample;
                    dst[y * side + x] = (r + n / 2) / n << 16 | (g + n / 2) / n << 8 | (b + n / 2) / n;
                }
            BitBlt(ADC, R.left + dial.Left, R.top + dial.Top, side, side, small.DC(), 0, 0, SRCCOPY);
        }
    }
    if (!FShowText) return;
    const std::wstring text = Text();
    TForm* form = Form();
    TSelectGuard font(ADC, form ? form->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    SetBkMode(ADC, TRANSPARENT);
    SetTextColor(ADC, FFontColor != CLR_INVALID ? FFontColor : TTheme::Instance().Palette().PanelText);
    // Centred on the dial, which is the client area's centre unless the dial is aligned to a side.
    RECT tr =
        side > 0 ? RECT{R.left + dial.Left, R.top + dial.Top, R.left + dial.Right, R.top + dial.Bottom} : R;
    OffsetRect(&tr, 0, -WheelTextShift(FInnerSize, R.bottom - R.top));
    DrawTextW(ADC, text.c_str(), static_cast<int>(text.size()), &tr,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace vantora
