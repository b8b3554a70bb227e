/*
 * Paints the reputation cell with GDI. The shared helpers decide the text and where the bar, its
 * positives part and the text go. This code only measures the text in the DC's font, fills the two
 * bar rectangles and draws the text, then restores the DC.
 */
#include "app/reputation/VirusTotalCell.h"
#include "core/reputation/VirusTotalCell.h"
#include "ui/paint/PaintBuffer.h"

namespace vantora {

namespace {

RECT ToRect(const TRectI& ARect) {
    return {ARect.Left, ARect.Top, ARect.Right, ARect.Bottom};
}

} // namespace

void DrawVirusTotalCell(HDC ADC, const RECT& ACell, int APositives, int ATotal, COLORREF ATextColor) {
    if (ATotal == 0) return;
    const std::wstring text = VirusTotalCellText(APositives, ATotal);
    const int len = static_cast<int>(text.size());
    SIZE size{};
    // A failed measurement counts as zero width, so the layout is still computed.
    if (!GetTextExtentPoint32W(ADC, text.c_str(), len, &size)) size = {};
    const TVirusTotalCellLayout l =
        VirusTotalCellLayout({ACell.left, ACell.top, ACell.right, ACell.bottom}, APositives, ATotal, size.cx);
    if (l.Bar.Width() > 0 && l.Bar.Height() > 0) {
        FillSolid(ADC, ToRect(l.Bar), l.BarColor);
        if (l.Positives.Width() > 0) FillSolid(ADC, ToRect(l.Positives), kVTBarPositives);
    }
    RECT rc = ToRect(l.Text);
    // The old background mode and text colour are put back, so the list's later painting in this
    // DC is unchanged.
    const int oldMode = SetBkMode(ADC, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(ADC, ATextColor);
    DrawTextW(ADC, text.c_str(), len, &rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    SetTextColor(ADC, oldColor);
    SetBkMode(ADC, oldMode);
}

} // namespace vantora
