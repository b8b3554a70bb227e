#include "ui/status/AreaChart.h"
#include <windowsx.h>
#include <algorithm>
#include <cmath>
#include "core/text/Trim.h"
#include "ui/paint/ControlLook.h"
#include "ui/window/Form.h"
#include "ui/paint/PaintBuffer.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// Areas are 20 % transparent: each covers what lies under it with this weight out of 256.
constexpr int kOpacity = 205;
// Horizontal grid lines divide the plot into this many bands.
constexpr int kGridBands = 4;

} // namespace

TAreaChart::TAreaChart(TWinControl* AParent, const TControlArgs& AArgs, std::size_t APoints)
    : TWindow(AParent), FData(APoints) {
    SetName(AArgs.Name);
    FAlign = AArgs.Align;
    Create({.ShortName = L"AreaChart",
            .Style = WS_VISIBLE,
            .X = AArgs.X,
            .Y = AArgs.Y,
            .Width = AArgs.Width,
            .Height = AArgs.Height,
            .ClassStyle = CS_HREDRAW | CS_VREDRAW});
}

std::size_t TAreaChart::AddSeries(const TChartSeriesArgs& AArgs) {
    const std::size_t i = FData.AddSeries(AArgs.Active, AArgs.Labels);
    FTitles.push_back(AArgs.Title);
    FColors.push_back(AArgs.Color);
    Changed();
    return i;
}

void TAreaChart::Changed() {
    // A hidden chart keeps its data only: showing it paints it whole.
    if (FUpdating > 0)
        FDirty = true;
    else if (FHandle && IsWindowVisible(FHandle))
        PaintNow();
}

void TAreaChart::PaintNow() {
    // Drawn at once through a DC of the window rather than invalidated: the invalidation and the paint
    // message it brings are three round trips to the server under Wine (about 350 us a chart and tick,
    // measured in bench_perfpage), a DC of a window that neither moved nor was covered none. A minimized
    // window, or one whose DC cannot be had, waits for its paint message.
    if (IsIconic(GetAncestor(FHandle, GA_ROOT))) {
        InvalidateRect(FHandle, nullptr, FALSE);
        return;
    }
    RECT rc;
    GetClientRect(FHandle, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return;
    HDC dc = GetDC(FHandle);
    if (dc && FBuffer.Create(dc, rc.right, rc.bottom)) {
        Render(rc);
        BitBlt(dc, 0, 0, rc.right, rc.bottom, FBuffer.DC(), 0, 0, SRCCOPY);
        ++FPaints;
    } else {
        InvalidateRect(FHandle, nullptr, FALSE);
    }
    if (dc) ReleaseDC(FHandle, dc);
}

void TAreaChart::EndUpdate() {
    if (FUpdating > 0 && --FUpdating == 0 && FDirty) {
        FDirty = false;
        Changed();
    }
}

void TAreaChart::SetSeriesColor(std::size_t ASeries, COLORREF AColor) {
    FColors.at(ASeries) = AColor;
    Changed();
}

void TAreaChart::SetSeriesVisible(std::size_t ASeries, bool AVisible) {
    if (FData.Visible(ASeries) == AVisible) return;
    FData.SetVisible(ASeries, AVisible);
    Changed();
}

void TAreaChart::SetValue(std::size_t ASeries, std::size_t AIndex, double AValue) {
    FData.Values(ASeries)[AIndex] = AValue;
    Changed();
}

void TAreaChart::SetLast(std::size_t ASeries, double AValue) {
    double& last = FData.Values(ASeries).Last();
    if (last == AValue) return;
    last = AValue;
    Changed();
}

void TAreaChart::SetLastLabel(std::size_t ASeries, std::wstring_view AText) {
    FData.SetLastLabel(ASeries, AText);
}

void TAreaChart::Shift() {
    // A flat history (a steady memory load, an idle processor) rolls on without changing a pixel: no
    // repaint, which costs a paint of the whole plot and its blit. Any other history shifts its line.
    const bool same = FData.DrawnFlat();
    FData.Shift();
    if (!same) Changed();
}

void TAreaChart::Reset() {
    FData.Reset();
    Changed();
}

void TAreaChart::SetStacked(bool AValue) {
    if (FData.Stacked == AValue) return;
    FData.Stacked = AValue;
    Changed();
}

void TAreaChart::SetFixedMax(double AMax) {
    FData.FixedMax = AMax > 0 ? AMax : 0;
    Changed();
}

void TAreaChart::SetLeftAxisTitle(const std::wstring& ATitle, bool AVisible) {
    FLeftTitle = ATitle;
    FLeftTitleVisible = AVisible;
    Changed();
}

void TAreaChart::SetBottomAxisTitle(const std::wstring& ATitle, bool AVisible) {
    FBottomTitle = ATitle;
    FBottomTitleVisible = AVisible;
    Changed();
}

void TAreaChart::Repaint() {
    if (FHandle) RedrawWindow(FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TAreaChart::ApplyTheme() {
    Changed();
    TWindow::ApplyTheme();
}

HFONT TAreaChart::TitleFont(bool AUpright) const {
    HFONT base = Form() ? Form()->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (!AUpright) return base;
    if (!FUprightFont || FUprightBase != base) {
        LOGFONTW lf{};
        GetObjectW(base, sizeof lf, &lf);
        lf.lfEscapement = lf.lfOrientation = 900;
        FUprightFont.Reset(CreateFontIndirectW(&lf));
        FUprightBase = base;
    }
    return FUprightFont ? FUprightFont.Get() : base;
}

RECT TAreaChart::PlotRect() const {
    RECT rc{};
    if (FHandle) GetClientRect(FHandle, &rc);
    const int pad = Scale(4);
    int textHeight = 0;
    if ((FLeftTitleVisible && !FLeftTitle.empty()) || (FBottomTitleVisible && !FBottomTitle.empty())) {
        TWindowDC dc(FHandle);
        TSelectGuard sel(dc.Get(), TitleFont(false));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc.Get(), &tm);
        textHeight = tm.tmHeight;
    }
    RECT p{rc.left + pad, rc.top + pad, rc.right - pad, rc.bottom - pad};
    if (FLeftTitleVisible && !FLeftTitle.empty()) p.left += textHeight + pad / 2;
    if (FBottomTitleVisible && !FBottomTitle.empty()) p.bottom -= textHeight + pad / 2;
    p.right = std::max(p.left, p.right);
    p.bottom = std::max(p.top, p.bottom);
    return p;
}

std::size_t TAreaChart::PointAt(int AClientX) const {
    const RECT p = PlotRect();
    return ChartPointAt(AClientX - p.left, p.right - p.left, FData.Points());
}

void TAreaChart::Paint(HDC ADC, const RECT&) {
    RECT rc;
    GetClientRect(FHandle, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return;
    if (!FBuffer.Create(ADC, rc.right, rc.bottom)) {
        FillSolid(ADC, rc, BackgroundColor());
        return;
    }
    Render(rc);
    BitBlt(ADC, 0, 0, rc.right, rc.bottom, FBuffer.DC(), 0, 0, SRCCOPY);
    ++FPaints;
}

void TAreaChart::Render(const RECT& AClient) {
    HDC dc = FBuffer.DC();
    const auto& p = TTheme::Instance().Palette();
    FillSolid(dc, AClient, FColor != CLR_INVALID ? FColor : StylePanelColor(p));
    const RECT plot = PlotRect();
    DrawTitles(AClient, plot);
    DrawAreaPlot(FBuffer, plot, FData, FColors, FScratch);
}

namespace {

// Blends the drawn series' areas into the pixels of APlot.
void BlendAreas(TDibSection& ABuffer, const RECT& APlot, const TAreaChartData& AData,
                std::span<const COLORREF> AColors, TAreaPlotScratch& AScratch) {
    const int w = APlot.right - APlot.left, h = APlot.bottom - APlot.top;
    const std::size_t n = AData.Points();
    if (w <= 0 || h <= 0 || !ABuffer) return;
    std::vector<std::size_t>& drawn = AScratch.Drawn;
    drawn.clear();
    for (std::size_t s = 0; s < AData.SeriesCount(); ++s)
        if (AData.Drawn(s) && s < AColors.size()) drawn.push_back(s);
    const std::size_t d = drawn.size();
    if (!d) return;
    // Each series' edges at every point, as plot rows from the top.
    std::vector<float>& topY = AScratch.TopY;
    std::vector<float>& baseY = AScratch.BaseY;
    topY.resize(d * n);
    baseY.resize(d * n);
    const double scale = h / AData.AxisMax();
    for (std::size_t k = 0; k < d; ++k)
        for (std::size_t i = 0; i < n; ++i) {
            topY[k * n + i] = static_cast<float>(h - AData.Top(drawn[k], i) * scale);
            baseY[k * n + i] = static_cast<float>(h - AData.Base(drawn[k], i) * scale);
        }
    // Colour of each series weighted by its opacity, per channel of the bitmap (blue, green, red).
    int colour[64][3];
    const std::size_t layers = std::min<std::size_t>(d, 64);
    for (std::size_t k = 0; k < layers; ++k) {
        const COLORREF c = AColors[drawn[k]];
        colour[k][0] = GetBValue(c) * kOpacity;
        colour[k][1] = GetGValue(c) * kOpacity;
        colour[k][2] = GetRValue(c) * kOpacity;
    }
    const std::ptrdiff_t stride = ABuffer.Width();
    int top[64], base[64], cuts[130];
    for (int x = 0; x < w; ++x) {
        // The position between two points this column stands for; the edges between them are straight.
        const double t = w > 1 ? static_cast<double>(x) * static_cast<double>(n - 1) / (w - 1) : n - 1.0;
        const std::size_t i0 = std::min(static_cast<std::size_t>(t), n > 1 ? n - 2 : 0);
        const std::size_t i1 = n > 1 ? i0 + 1 : 0;
        const float f = static_cast<float>(t - static_cast<double>(i0));
        int ncuts = 0;
        for (std::size_t k = 0; k < layers; ++k) {
            const float* ty = &topY[k * n];
            const float* by = &baseY[k * n];
            top[k] = std::clamp(static_cast<int>(std::lround(ty[i0] + (ty[i1] - ty[i0]) * f)), 0, h);
            base[k] = std::clamp(static_cast<int>(std::lround(by[i0] + (by[i1] - by[i0]) * f)), 0, h);
            if (top[k] < base[k]) {
                cuts[ncuts++] = top[k];
                cuts[ncuts++] = base[k];
            }
        }
        if (!ncuts) continue;
        std::sort(cuts, cuts + ncuts);
        std::uint32_t* column = ABuffer.Bits() + APlot.top * stride + APlot.left + x;
        for (int c = 0; c + 1 < ncuts; ++c) {
            const int y0 = cuts[c], y1 = cuts[c + 1];
            if (y0 == y1) continue;
            // The layers over this run, in series order, fold into one multiply and one add per channel.
            int keep = 256, add[3] = {0, 0, 0};
            for (std::size_t k = 0; k < layers; ++k) {
                if (top[k] > y0 || y0 >= base[k]) continue;
                keep = keep * (256 - kOpacity) >> 8;
                for (int ch = 0; ch < 3; ++ch)
                    add[ch] = (add[ch] * (256 - kOpacity) >> 8) + colour[k][ch];
            }
            if (keep == 256) continue;
            for (int y = y0; y < y1; ++y) {
                std::uint32_t& px = column[static_cast<std::ptrdiff_t>(y) * stride];
                const std::uint32_t b = (((px & 0xFF) * keep + add[0]) >> 8);
                const std::uint32_t g = (((px >> 8 & 0xFF) * keep + add[1]) >> 8);
                const std::uint32_t r = (((px >> 16 & 0xFF) * keep + add[2]) >> 8);
                px = std::min(b, 255u) | std::min(g, 255u) << 8 | std::min(r, 255u) << 16;
            }
        }
    }
}

} // namespace

void DrawAreaPlot(TDibSection& ABuffer, const RECT& APlot, const TAreaChartData& AData,
                  std::span<const COLORREF> AColors, TAreaPlotScratch& AScratch) {
    // Written straight into the pixels: a grid of many small charts would otherwise make a dozen GDI calls
    // per chart. GDI may still be drawing into the bitmap: finish before touching its pixels.
    GdiFlush();
    const auto& p = TTheme::Instance().Palette();
    const int h = APlot.bottom - APlot.top;
    for (int band = 1; band < kGridBands; ++band) {
        const int y = APlot.top + MulDiv(h, band, kGridBands);
        FillPixels(ABuffer, {APlot.left, y, APlot.right, y + 1}, p.GridLine);
    }
    BlendAreas(ABuffer, APlot, AData, AColors, AScratch);
    const RECT frame{APlot.left - 1, APlot.top - 1, APlot.right + 1, APlot.bottom + 1};
    for (const RECT& side : {RECT{frame.left, frame.top, frame.right, frame.top + 1},
                             RECT{frame.left, frame.bottom - 1, frame.right, frame.bottom},
                             RECT{frame.left, frame.top, frame.left + 1, frame.bottom},
                             RECT{frame.right - 1, frame.top, frame.right, frame.bottom}})
        FillPixels(ABuffer, side, p.Border);
}

void TAreaChart::DrawTitles(const RECT& AClient, const RECT& APlot) {
    HDC dc = FBuffer.DC();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TTheme::Instance().Palette().PanelText);
    if (FLeftTitleVisible && !FLeftTitle.empty()) {
        TSelectGuard sel(dc, TitleFont(true));
        SIZE sz{};
        GetTextExtentPoint32W(dc, FLeftTitle.c_str(), static_cast<int>(FLeftTitle.size()), &sz);
        // Upright text runs from its origin upwards: the origin is the lower end, centred on the plot.
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        TextOutW(dc, AClient.left + Scale(3), (APlot.top + APlot.bottom + sz.cx) / 2, FLeftTitle.c_str(),
                 static_cast<int>(FLeftTitle.size()));
    }
    if (FBottomTitleVisible && !FBottomTitle.empty()) {
        TSelectGuard sel(dc, TitleFont(false));
        RECT r{APlot.left, APlot.bottom + Scale(2), APlot.right, AClient.bottom};
        DrawTextW(dc, FBottomTitle.c_str(), static_cast<int>(FBottomTitle.size()), &r,
                  DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void TAreaChart::Hover(POINT APoint) {
    if (FInHover) return; // showing the hint can bring a move message of its own
    FInHover = true;
    FHover.Moved(FHandle);
    const std::size_t index = PointAt(APoint.x);
    if (OnHover) OnHover(index);
    if (HintWindow && OnHintText) {
        const RECT plot = PlotRect();
        FHover.Show(HintWindow, FHandle, std::wstring{Trim(OnHintText(index))},
                    {plot.left + Scale(8), plot.top + Scale(8)});
    }
    FInHover = false;
}

LRESULT TAreaChart::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    switch (AMsg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        Hover({GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)});
        return 0;
    case WM_MOUSELEAVE:
        FHover.Left(HintWindow);
        return 0;
    case WM_SETFONT:
        FUprightFont.Reset(); // made again from the new form font
        Changed();
        return 0;
    case WM_DESTROY:
        FHover.Left(HintWindow);
        break;
    }
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

} // namespace vantora
