#pragma once
// Where the single tab of a tab strip goes and how large it is, and the sizes an omni bar opens and closes
// to. All in pixels at the control's DPI.
#include "core/controls/TextAlign.h"
#include "core/controls/DockLayout.h"

namespace vantora {

enum class TTabPosition { tpTop, tpBottom };

struct TTabStripMetrics {
    int ClientWidth = 0, ClientHeight = 0;
    // The measured caption (a missing caption is measured as "W").
    int CaptionWidth = 0, CaptionHeight = 0;
    // 0 x 0 without an image.
    int ImageWidth = 0, ImageHeight = 0;
    int TabWidth = 0; // 0: fit the caption
    int TabHeight = 0;
    int TabIndent = 0;
    TTextAlign Alignment = TTextAlign::taLeftJustify;
    TTabPosition Position = TTabPosition::tpTop;
};

// The tab: TabWidth wide (or image width + caption width + 10, plus 5 with an image), as high as the
// caption, TabHeight and the image allow plus 6, TabIndent from the left, right-aligned or centred, at the
// top or bottom edge.
TRectI TabRect(const TTabStripMetrics& AMetrics);

enum class TCloseStyle { csNone, csCollapse, csCompact };

// The opened size kept at least ACompactSize and, when AMaxWidth > 0, at most AMaxWidth.
int ClampOpenedSize(int AValue, int ACompactSize, int AMaxWidth);
// The size a bar closes to: its header height for csCollapse (0 without an active header), ACompactSize
// for csCompact; -1 for csNone (it does not close).
int ClosedSize(TCloseStyle AStyle, bool AHeaderActive, int AHeaderHeight, int ACompactSize);

} // namespace vantora
