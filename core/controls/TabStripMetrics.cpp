/*
 * Computes the single tab's rectangle from measured sizes, and the sizes an omni bar opens and
 * closes to; the three functions keep no state.
 */
#include "core/controls/TabStripMetrics.h"
#include <algorithm>

namespace vantora {

TRectI TabRect(const TTabStripMetrics& M) {
    const bool image = M.ImageWidth > 0 && M.ImageHeight > 0;
    int w = M.TabWidth;
    // Example: a 16 x 16 image and a 40-pixel caption give 16 + 5 + 40 + 10 = 71 pixels.
    if (w <= 0) w = (image ? M.ImageWidth + 5 : 0) + M.CaptionWidth + 10;
    const int h = std::max({M.CaptionHeight, M.TabHeight, image ? M.ImageHeight : 0}) + 6;
    int x = M.TabIndent;
    if (M.Alignment == TTextAlign::taRightJustify) x = M.ClientWidth - M.TabIndent - w;
    // Centring ignores TabIndent, while right alignment keeps it as a margin from the right edge.
    if (M.Alignment == TTextAlign::taCenter) x = (M.ClientWidth - w) / 2;
    const int y = M.Position == TTabPosition::tpTop ? 0 : M.ClientHeight - h;
    return {x, y, x + w, y + h};
}

int ClampOpenedSize(int AValue, int ACompactSize, int AMaxWidth) {
    int v = std::max(AValue, ACompactSize);
    // The maximum is applied last, so it wins over ACompactSize when it is the smaller.
    if (AMaxWidth > 0) v = std::min(v, AMaxWidth);
    return v;
}

int ClosedSize(TCloseStyle AStyle, bool AHeaderActive, int AHeaderHeight, int ACompactSize) {
    switch (AStyle) {
    case TCloseStyle::csCollapse:
        return AHeaderActive ? AHeaderHeight : 0;
    case TCloseStyle::csCompact:
        return ACompactSize;
    default:
        return -1;
    }
}

} // namespace vantora
