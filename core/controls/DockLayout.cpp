/*
 * Lays out the items by narrowing a remaining rectangle r: each pass over the list cuts its strips
 * from one side of r. Client-aligned items run last and take whatever is left.
 */
#include "core/controls/DockLayout.h"
#include <algorithm>

namespace vantora {

void DockLayout(const TRectI& AClient, std::vector<TDockItem>& AItems) {
    TRectI r = AClient;
    // An inverted client area becomes empty, so that r's width and height are never negative and
    // can serve as clamp bounds below.
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    for (TAlign pass : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (auto& item : AItems) {
            if (!item.Visible || item.Align != pass) continue;
            TRectI& b = item.Bounds;
            // A strip is held within the space left: an 80-pixel item with 50 left gets 50, and a
            // negative height becomes 0.
            const int h = std::clamp(b.Height(), 0, r.Height());
            const int w = std::clamp(b.Width(), 0, r.Width());
            switch (pass) {
            case TAlign::alTop:
                b = {r.Left, r.Top, r.Right, r.Top + h};
                r.Top += h;
                break;
            case TAlign::alBottom:
                b = {r.Left, r.Bottom - h, r.Right, r.Bottom};
                r.Bottom -= h;
                break;
            case TAlign::alLeft:
                b = {r.Left, r.Top, r.Left + w, r.Bottom};
                r.Left += w;
                break;
            case TAlign::alRight:
                b = {r.Right - w, r.Top, r.Right, r.Bottom};
                r.Right -= w;
                break;
            default:
                // r is not narrowed, so every client-aligned item gets the same remaining
                // rectangle.
                b = r;
                break;
            }
        }
    }
}

} // namespace vantora
