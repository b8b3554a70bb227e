/*
 * Shows memory composition as a panel whose own colour stands for the reserved part, with four
 * disabled child panels for in use, modified, standby and free laid left to right after it.
 * SetComposition stores the figures and lays the children out from CompositionWidths, which also
 * reads FInstalled, so SetInstalled should come first. WndProc lays them out again after every
 * WM_SIZE. It also turns a left-button release into the hint of the segment under the cursor,
 * passed to OnSegmentClick.
 */
#include "app/performance/MemoryBar.h"
#include <windowsx.h>

namespace vantora {

namespace {

constexpr COLORREF kReserved = RGB(0xCB, 0xCB, 0xCB);
constexpr COLORREF kSegmentColors[4] = {RGB(0x8F, 0xB8, 0x0C), RGB(0xFF, 0x99, 0x00), RGB(0x55, 0x8E, 0xD5),
                                        RGB(0xC6, 0xD9, 0xF1)};
const wchar_t* const kSegmentNames[4] = {L"pMemInUse", L"pMemModified", L"pMemStandby", L"pMemFree"};

} // namespace

// The bar's own colour is what stays visible left of the first segment, so it is the reserved
// part.
TMemoryBar::TMemoryBar(TWinControl* AParent, const TControlArgs& AArgs) : TPanel(AParent, AArgs) {
    SetColor(kReserved);
    for (std::size_t i = 0; i < 4; ++i) {
        FSegments[i] = std::make_unique<TPanel>(
            this, TControlArgs{.Width = 0, .Height = AArgs.Height, .Name = kSegmentNames[i]});
        FSegments[i]->SetColor(kSegmentColors[i]);
        // Disabled, so that clicks on a segment reach the bar, which explains the segment.
        FSegments[i]->SetEnabled(false);
    }
}

void TMemoryBar::SetHints(const wchar_t* AInUse, const wchar_t* AModified, const wchar_t* AStandby,
                          const wchar_t* AFree) {
    FHints = {AInUse, AModified, AStandby, AFree};
    for (std::size_t i = 0; i < 4; ++i)
        FSegments[i]->SetHint(FHints[i]);
}

void TMemoryBar::SetComposition(const TMemoryComposition& AComposition) {
    FComposition = AComposition;
    LayoutSegments();
}

void TMemoryBar::LayoutSegments() {
    const TRectI client = ClientRect();
    // Segments are laid edge to edge from ReservedWidth. For example, ReservedWidth 10 and widths
    // 40, 20, 30, 100 put the segments' left edges at 10, 50, 70 and 100.
    const TCompositionWidths w = CompositionWidths(client.Width(), FComposition, FInstalled);
    // Right-aligned in the order in use, modified, standby, free.
    int left = w.ReservedWidth;
    for (std::size_t i = 0; i < 4; ++i) {
        const HWND segment = FSegments[i]->Handle();
        RECT now{};
        GetWindowRect(segment, &now);
        // GetWindowRect gives screen coordinates. Mapping its two corner points from the screen
        // (nullptr) into the bar compares them with the client-relative left computed here.
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&now), 2);
        // Moved only when it changes: no repaint per tick for a steady composition.
        if (now.left != left || now.right - now.left != w.Widths[i] ||
            now.bottom - now.top != client.Height())
            FSegments[i]->SetBounds(left, 0, w.Widths[i], client.Height());
        left += w.Widths[i];
    }
}

LRESULT TMemoryBar::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    // The hit test runs before the base handler, and only when a handler is set. The segments are
    // disabled, so their clicks arrive here in bar coordinates.
    if (AMsg == WM_LBUTTONUP && OnSegmentClick) {
        const int x = GET_X_LPARAM(ALParam);
        for (std::size_t i = 0; i < 4; ++i) {
            const TRectI b = FSegments[i]->BoundsRect();
            // The half-open range gives a shared edge to the right-hand segment only. A segment
            // whose hint is still null (SetHints not called) reports nothing.
            if (x >= b.Left && x < b.Right && FHints[i]) {
                OnSegmentClick(FHints[i]);
                break;
            }
        }
    }
    const LRESULT result = TPanel::WndProc(AMsg, AWParam, ALParam);
    // Layout follows the base handler's processing of WM_SIZE, so it uses the bar's new client
    // size.
    if (AMsg == WM_SIZE) LayoutSegments();
    return result;
}

} // namespace vantora
