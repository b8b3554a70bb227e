#pragma once
// The docking layout of a container: children aligned to the top, bottom, left or right take a strip of the
// remaining client area in that order, and the client-aligned ones take what is left.
#include <vector>

namespace vantora {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TRectI {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRectI&) const = default;
};

struct TDockItem {
    TAlign Align = TAlign::alNone;
    bool Visible = true;
    // In: the current bounds (its height counts for top/bottom, its width for left/right). Out: the new ones.
    TRectI Bounds;
};

// Places the visible aligned items inside AClient: all top-aligned ones first (in list order), then bottom,
// left, right, and client. Strips never grow beyond the space left (they shrink to 0, never negative);
// alNone and hidden items keep their bounds.
void DockLayout(const TRectI& AClient, std::vector<TDockItem>& AItems);

} // namespace vantora
