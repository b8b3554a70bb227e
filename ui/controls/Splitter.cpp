/*
 * Mouse-dragged divider that resizes the nearest visible control before it in its parent with the
 * same alignment. A press captures the mouse and records a screen point. Each move or release
 * passes the distance since that point to MoveBy, which resizes the neighbour, never below the
 * scaled MinSize, and reports it through OnMoved.
 */
#include "ui/controls/Splitter.h"
#include <windowsx.h>
#include <algorithm>

namespace vantora {

TSplitter::TSplitter(TWinControl* AParent, const TControlArgs& AArgs) : TWindow(AParent) {
    CreateChild(L"Splitter", AArgs, WS_VISIBLE);
}

// Controls after this splitter are never considered; the last match before it wins, and no match
// gives nullptr.
TWinControl* TSplitter::Neighbour() const {
    if (!FParent) return nullptr;
    TWinControl* found = nullptr;
    for (auto* c : FParent->Controls()) {
        if (c == this) break;
        if (c->Align() == FAlign && c->Visible()) found = c;
    }
    return found;
}

void TSplitter::MoveBy(int ADelta) {
    TWinControl* n = Neighbour();
    if (!n || ADelta == 0) return;
    const int minSize = Scale(MinSize);
    switch (FAlign) {
    case TAlign::alTop:
        n->SetHeight(std::max(minSize, n->Height() + ADelta));
        break;
    case TAlign::alBottom:
        // A bottom or right neighbour lies beyond the splitter, so a positive drag delta shrinks
        // it.
        n->SetHeight(std::max(minSize, n->Height() - ADelta));
        break;
    case TAlign::alLeft:
        n->SetWidth(std::max(minSize, n->Width() + ADelta));
        break;
    case TAlign::alRight:
        n->SetWidth(std::max(minSize, n->Width() - ADelta));
        break;
    default:
        return;
    }
    if (OnMoved) OnMoved(*n);
}

LRESULT TSplitter::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    const bool vertical = FAlign == TAlign::alLeft || FAlign == TAlign::alRight;
    switch (AMsg) {
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, vertical ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
    case WM_LBUTTONDOWN:
        FDragging = true;
        FDragStart = {GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
        // Screen coordinates stay valid even if the splitter itself moves while the neighbour
        // resizes.
        ClientToScreen(FHandle, &FDragStart);
        SetCapture(FHandle);
        return 0;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: {
        if (!FDragging) break;
        POINT pt{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
        ClientToScreen(FHandle, &pt);
        const int delta = vertical ? pt.x - FDragStart.x : pt.y - FDragStart.y;
        if (delta != 0) {
            MoveBy(delta);
            // Each delta is measured from the previous point: moves of +3 then +2 pixels call
            // MoveBy(3), then MoveBy(2).
            FDragStart = pt;
        }
        if (AMsg == WM_LBUTTONUP) {
            FDragging = false;
            ReleaseCapture();
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Capture taken away ends the drag without a final resize.
        FDragging = false;
        break;
    }
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

} // namespace vantora
