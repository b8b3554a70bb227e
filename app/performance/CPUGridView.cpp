#include "app/performance/CPUGridView.h"
#include <windowsx.h>
#include <algorithm>
#include <cmath>
#include "core/controls/GaugeMath.h"
#include "ui/paint/ControlLook.h"
#include "ui/paint/Theme.h"
#include "ui/window/Form.h"

namespace vantora {

namespace {

constexpr COLORREF kMonitorBack = RGB(0x14, 0x14, 0x14);
constexpr COLORREF kMoneyGreen = RGB(0xC0, 0xDC, 0xC0);
// The bar in the dark style: a dark green under the light text, drawn as it is (not inverted).
constexpr COLORREF kDarkGaugeBar = RGB(0x2E, 0x5C, 0x2E);
constexpr COLORREF kCPUUMonLime = RGB(0x00, 0xFF, 0x00);
constexpr COLORREF kSeriesColors[1] = {kCPUUMonLime};
constexpr int kGaugeHeight = 16;

// The colour white text takes when it is combined with AColor by exclusive-or: the gauge's text shows
// inverted over the bar and over the background.
COLORREF Inverted(COLORREF AColor) {
    return RGB(0xFF - GetRValue(AColor), 0xFF - GetGValue(AColor), 0xFF - GetBValue(AColor));
}

} // namespace

TCPUGridView::TCPUGridView(TWinControl* AParent, const TControlArgs& AArgs) : TWindow(AParent) {
    SetName(AArgs.Name);
    FAlign = AArgs.Align;
    Create({.ShortName = L"CPUGrid",
            .Style = WS_VISIBLE,
            .X = AArgs.X,
            .Y = AArgs.Y,
            .Width = AArgs.Width,
            .Height = AArgs.Height,
            .ClassStyle = CS_HREDRAW | CS_VREDRAW});
}

void TCPUGridView::Build(std::uint32_t ACount, THintWindow* AHintWin) {
    FHintWin = AHintWin;
    FHistory.Reset(ACount);
    FShape = CPUGridShape(static_cast<std::uint32_t>(FHistory.Count()));
    FPainted.reserve(FHistory.Count());
    if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

void TCPUGridView::AddValues(const TCPURecord* ARecords, std::size_t ACount) {
    // A hidden grid only keeps its histories: showing it paints it whole.
    const bool shown = FHandle && IsWindowVisible(FHandle);
    FPainted.clear();
    for (std::size_t i = 0; i < FHistory.Count(); ++i) {
        const bool changed =
            i < ACount ? FHistory.Add(i, ARecords[i].Usage, ARecords[i].CurrentClock) : FHistory.Add(i, 0, 0);
        if (shown && changed) FPainted.push_back(static_cast<std::uint32_t>(i));
    }
    if (!FPainted.empty()) DrawChangedCells();
}

void TCPUGridView::DrawChangedCells() {
    // The changed cells are drawn at once through a DC of the window, in one blit of the rows they span:
    // invalidating them and handling the paint message cost three round trips to the server under Wine
    // (about 450 us a tick). Minimized, not yet painted at this size or in this font, the grid waits for the
    // paint message, which draws it whole.
    RECT rc;
    GetClientRect(FHandle, &rc);
    const RECT block{0, CellRect(FPainted.front()).Top, rc.right, CellRect(FPainted.back()).Bottom};
    const HFONT font = Form() ? Form()->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HDC dc = nullptr;
    if (!IsIconic(GetAncestor(FHandle, GA_ROOT)) && FBuffer.Width() == rc.right &&
        FBuffer.Height() == rc.bottom && font == FTextFont)
        dc = GetDC(FHandle);
    if (!dc) {
        InvalidateRect(FHandle, &block, FALSE);
        return;
    }
    {
        TSelectGuard sel(FBuffer.DC(), font);
        for (const std::uint32_t i : FPainted)
            PaintCell(i);
        PaintGaugeTexts();
    }
    BitBlt(dc, block.left, block.top, block.right - block.left, block.bottom - block.top, FBuffer.DC(),
           block.left, block.top, SRCCOPY);
    ReleaseDC(FHandle, dc);
}

TRectI TCPUGridView::CellRect(std::size_t AIndex) const {
    const TRectI client = ClientRect();
    const TCPUGridBounds b =
        CPUGridCellBounds(FShape, static_cast<std::uint32_t>(AIndex), client.Width(), client.Height());
    return {b.Left, b.Top, b.Right, b.Bottom};
}

std::wstring TCPUGridView::GaugeText(std::size_t AIndex) const {
    wchar_t text[64];
    return {text, CPUGaugeText(text, 64, AIndex, FHistory.Usage(AIndex), FHistory.Clock(AIndex))};
}

int TCPUGridView::GaugePercent(std::size_t AIndex) const {
    return GaugePercentDone(0, 100, std::lround(FHistory.Usage(AIndex)));
}

std::wstring TCPUGridView::HintText(std::size_t AIndex, std::size_t APoint) const {
    wchar_t text[64];
    return {text, CPUHintText(text, 64, AIndex, FHistory.Chart(AIndex).Values(0)[APoint])};
}

TCPUGridView::TCellParts TCPUGridView::PartsOf(std::size_t AIndex) const {
    const TRectI c = CellRect(AIndex);
    TCellParts parts;
    parts.Cell = {c.Left, c.Top, c.Right, c.Bottom};
    const int gaugeTop = std::max(c.Top, c.Bottom - Scale(kGaugeHeight));
    // A gap of the panel's colour keeps the gauges of neighbouring cells apart.
    parts.Gauge = {c.Left, gaugeTop, std::max(c.Left, c.Right - Scale(2)), c.Bottom};
    // The plot keeps the padding of the other charts round it.
    const int pad = Scale(4);
    parts.Plot = {c.Left + pad, c.Top + pad, std::max(c.Left + pad, c.Right - pad),
                  std::max(c.Top + pad, gaugeTop - pad)};
    return parts;
}

void TCPUGridView::Paint(HDC ADC, const RECT& AUpdate) {
    RECT rc;
    GetClientRect(FHandle, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return;
    const bool resized = FBuffer.Width() != rc.right || FBuffer.Height() != rc.bottom;
    if (!FBuffer.Create(ADC, rc.right, rc.bottom)) {
        FillSolid(ADC, rc, BackgroundColor());
        return;
    }
    HDC dc = FBuffer.DC();
    HFONT font = Form() ? Form()->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    TSelectGuard sel(dc, font);
    if (font != FTextFont) {
        // Measured once per font: the height centres the gauge text, and the widest text tells whether a
        // cell can centre it or shows its start.
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SIZE widest{};
        GetTextExtentPoint32W(dc, L"CPU 000: 100.00% - 0000 MHz", 27, &widest);
        FTextFont = font;
        FTextHeight = tm.tmHeight;
        FTextWidth = widest.cx;
    }
    // The paint DC is clipped to what was invalidated: only those cells are drawn again, their charts and
    // gauges straight into the pixels, then their texts, then the inversion of the bars.
    FPainted.clear();
    for (std::uint32_t i = 0; i < FHistory.Count(); ++i) {
        const TRectI c = CellRect(i);
        const RECT cell{c.Left, c.Top, c.Right, c.Bottom};
        if (!resized && !RectVisible(ADC, &cell)) continue;
        PaintCell(i);
        FPainted.push_back(i);
    }
    if (resized) {
        // The part of the last row that no processor fills.
        const TRectI last = CellRect(FHistory.Count() - 1);
        FillPixels(FBuffer, {last.Right, last.Top, rc.right, rc.bottom}, BackgroundColor());
    }
    PaintGaugeTexts();
    BitBlt(ADC, AUpdate.left, AUpdate.top, AUpdate.right - AUpdate.left, AUpdate.bottom - AUpdate.top, dc,
           AUpdate.left, AUpdate.top, SRCCOPY);
}

void TCPUGridView::PaintCell(std::size_t AIndex) {
    const TCellParts parts = PartsOf(AIndex);
    FillPixels(FBuffer, parts.Cell, StylePanelColor(TTheme::Instance().Palette()));
    DrawAreaPlot(FBuffer, parts.Plot, FHistory.Chart(AIndex), kSeriesColors, FScratch);
    // Light style: the bar in the inverse of its colour; inverting it after the text is drawn gives the bar
    // its colour and the text over it the inverse of the bar's, as the text over the background has. Dark
    // style: a dark bar as it is, under the same light text as the background.
    const RECT bar = BarOf(AIndex, parts.Gauge);
    FillPixels(FBuffer, bar, TTheme::Instance().Dark() ? kDarkGaugeBar : Inverted(kMoneyGreen));
    FillPixels(FBuffer, {bar.right, parts.Gauge.top, parts.Gauge.right, parts.Gauge.bottom}, kMonitorBack);
}

RECT TCPUGridView::BarOf(std::size_t AIndex, const RECT& AGauge) const {
    return {AGauge.left, AGauge.top,
            AGauge.left + GaugeBarLength(AGauge.right - AGauge.left, GaugePercent(AIndex)), AGauge.bottom};
}

void TCPUGridView::PaintGaugeTexts() {
    if (FPainted.empty()) return;
    HDC dc = FBuffer.DC();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Inverted(kMonitorBack));
    const int pad = Scale(2);
    for (const std::uint32_t i : FPainted) {
        const RECT gauge = PartsOf(i).Gauge;
        wchar_t text[64];
        const auto length =
            static_cast<UINT>(CPUGaugeText(text, 64, i, FHistory.Usage(i), FHistory.Clock(i)));
        // Centred where the widest text fits, else its start shows; never measured on a tick.
        const bool centred = gauge.right - gauge.left >= FTextWidth + 2 * pad;
        SetTextAlign(dc, (centred ? TA_CENTER : TA_LEFT) | TA_TOP);
        const int x = centred ? (gauge.left + gauge.right) / 2 : gauge.left + pad;
        const int y = gauge.top + (gauge.bottom - gauge.top - FTextHeight) / 2;
        ExtTextOutW(dc, x, y, ETO_CLIPPED, &gauge, text, length, nullptr);
    }
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    if (TTheme::Instance().Dark()) return;
    GdiFlush();
    for (const std::uint32_t i : FPainted)
        InvertPixels(FBuffer, BarOf(i, PartsOf(i).Gauge));
}

void TCPUGridView::ApplyTheme() {
    if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
    TWindow::ApplyTheme();
}

void TCPUGridView::Hover(POINT APoint) {
    FHover.Moved(FHandle);
    if (!FHintWin) return;
    const TRectI client = ClientRect();
    const std::int64_t index = CPUGridCellAt(FShape, static_cast<std::uint32_t>(FHistory.Count()),
                                             client.Width(), client.Height(), APoint.x, APoint.y);
    const TCellParts parts = index >= 0 ? PartsOf(static_cast<std::size_t>(index)) : TCellParts{};
    // Below a cell's chart (its gauge) or between cells: no hint.
    if (index < 0 || APoint.y >= parts.Gauge.top) {
        FHover.Hide(FHintWin);
        return;
    }
    const std::size_t point = ChartPointAt(APoint.x - parts.Plot.left, parts.Plot.right - parts.Plot.left,
                                           FHistory.Chart(static_cast<std::size_t>(index)).Points());
    FHover.Show(FHintWin, FHandle, HintText(static_cast<std::size_t>(index), point),
                {parts.Plot.left + Scale(8), parts.Plot.top + Scale(8)});
}

LRESULT TCPUGridView::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    switch (AMsg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        Hover({GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)});
        return 0;
    case WM_MOUSELEAVE:
        FHover.Left(FHintWin);
        return 0;
    case WM_SETFONT:
        InvalidateRect(FHandle, nullptr, FALSE);
        return 0;
    case WM_DESTROY:
        FHover.Left(FHintWin);
        break;
    }
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

} // namespace vantora
