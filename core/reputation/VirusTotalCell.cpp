/*
 * Computes the cell's geometry from its rectangle, the counts and the width of the text, placing
 * the bar first and the text after it.
 */
#include "core/reputation/VirusTotalCell.h"
#include <algorithm>
#include <cstdint>

namespace vantora {

std::wstring VirusTotalCellText(int APositives, int ATotal) {
    return std::to_wstring(APositives) + L"/" + std::to_wstring(ATotal);
}

TVirusTotalCellLayout VirusTotalCellLayout(const TRectI& ACell, int APositives, int ATotal, int ATextWidth) {
    TVirusTotalCellLayout l;
    if (ATotal == 0) return l;
    l.Visible = true;
    // For a cell from 0 to 100 and a text width of 30, barEnd is 60: the bar runs from 5 to 60 and
    // the text starts at 65.
    const int barEnd = ACell.Right - 5 - (ATextWidth + 5);
    l.Bar = {ACell.Left + 5, ACell.Top + 7, std::max(ACell.Left + 5, barEnd), ACell.Bottom - 7};
    if (l.Bar.Bottom < l.Bar.Top) l.Bar.Bottom = l.Bar.Top;
    l.Text = {std::max(ACell.Left + 1, barEnd + 5), ACell.Top + 1, ACell.Right - 1, ACell.Bottom - 1};
    if (APositives > 0) {
        l.BarColor = kVTBarFlagged;
        // 64-bit: a wide cell times a large count must not overflow.
        const auto share = static_cast<std::int64_t>(l.Bar.Width()) * APositives / ATotal;
        const auto right = std::min<std::int64_t>(l.Bar.Left + share, ACell.Right - 3);
        l.Positives = {l.Bar.Left, l.Bar.Top, static_cast<int>(std::max<std::int64_t>(l.Bar.Left, right)),
                       l.Bar.Bottom};
    } else {
        l.Positives = {l.Bar.Left, l.Bar.Top, l.Bar.Left, l.Bar.Bottom};
    }
    return l;
}

} // namespace vantora
