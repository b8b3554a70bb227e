/*
 * Draws a strip with one tab carrying the caption, an optional image and a border. TabRect
 * measures the caption with the tab font and passes the measurements to the shared tab-strip
 * metrics. Draw fills the body, then the border lines, the gradient tab, the image and the text.
 * TTabBar paints this in its client area, while TTabPanel moves the tab band and border into the
 * non-client area through WM_NCCALCSIZE and paints them there with the same Draw. The tab fonts
 * are cached in FFonts and are dropped whenever the look, the DPI or the form's font changes.
 */
#include "ui/controls/TabBar.h"
#include <commctrl.h>
#include <algorithm>
#include "ui/window/Form.h"
#include "ui/paint/ImageList.h"
#include "ui/paint/PaintBuffer.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// emNone, like any value not listed, adds no ellipsis flag, so a caption too long for the tab is
// simply clipped.
UINT EllipsisFlag(TEllipsisMode AMode) {
    switch (AMode) {
    case TEllipsisMode::emEndEllipsis:
        return DT_END_ELLIPSIS;
    case TEllipsisMode::emPathEllipsis:
        return DT_PATH_ELLIPSIS;
    case TEllipsisMode::emWordEllipsis:
        return DT_WORD_ELLIPSIS;
    default:
        return 0;
    }
}

} // namespace

TTabBar::TTabBar(TWinControl* AParent, const TControlArgs& AArgs) : TTabBar(AParent, AArgs, false) {}

TTabBar::TTabBar(TWinControl* AParent, const TControlArgs& AArgs, bool APanel) : TWindow(AParent) {
    SetName(AArgs.Name);
    FAlign = AArgs.Align;
    // The cached fonts are built from the look, so a change of the look discards them before
    // repainting.
    FLook.OnChange = [this] {
        FFonts.Clear();
        Invalidate();
    };
    Create({.ShortName = APanel ? L"TabPanel" : L"TabBar",
            .Style = WS_VISIBLE | (APanel ? WS_CLIPCHILDREN : 0u),
            .ExStyle = APanel ? WS_EX_CONTROLPARENT : 0u,
            .Caption = AArgs.Caption,
            .X = AArgs.X,
            .Y = AArgs.Y,
            .Width = AArgs.Width,
            .Height = AArgs.Height,
            .ClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW});
}

void TTabBar::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

void TTabBar::SetCaption(const std::wstring& ACaption) {
    // An unchanged caption returns early, sparing the repaint and, for a panel, the frame
    // recalculation that Invalidate brings.
    if (ACaption == Caption()) return;
    TWindow::SetCaption(ACaption);
    Invalidate();
}

void TTabBar::SetTheme() {
    FLook.SetTheme();
    Invalidate();
}

void TTabBar::ApplyTheme() {
    SetTheme();
    TWindow::ApplyTheme();
}

void TTabBar::ScaleForDpi(int AOldDpi, int ANewDpi) {
    // Fonts made at the old DPI are dropped before the base rescales, so TabFont builds new ones
    // at Dpi().
    FFonts.Clear();
    TWindow::ScaleForDpi(AOldDpi, ANewDpi);
    Invalidate();
}

HFONT TTabBar::TabFont() const {
    HFONT base = Form() ? Form()->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return FFonts.Get(FLook, TLookFontKind::lfTab, base, Dpi());
}

RECT TTabBar::TabRect(int AWidth, int AHeight) const {
    TTabStripMetrics m;
    m.ClientWidth = AWidth;
    m.ClientHeight = AHeight;
    std::wstring caption = Caption();
    // An empty caption is measured as one character, so the tab keeps the height of a line of
    // text.
    if (caption.empty()) caption = L"W";
    {
        TWindowDC dc(FHandle);
        TSelectGuard sel(dc.Get(), TabFont());
        SIZE sz{};
        GetTextExtentPoint32W(dc.Get(), caption.c_str(), static_cast<int>(caption.size()), &sz);
        m.CaptionWidth = sz.cx;
        m.CaptionHeight = sz.cy;
    }
    if (Images && ImageIndex >= 0) ImageList_GetIconSize(Images->Handle(), &m.ImageWidth, &m.ImageHeight);
    // 0 is passed through unscaled so that the metrics fit the tab to the caption.
    m.TabWidth = TabWidth > 0 ? Scale(TabWidth) : 0;
    m.TabHeight = Scale(TabHeight);
    m.TabIndent = Scale(TabIndent);
    m.Alignment = TabAlignment;
    m.Position = TabPosition;
    const TRectI r = vantora::TabRect(m);
    return {r.Left, r.Top, r.Right, r.Bottom};
}

void TTabBar::Draw(HDC ADC, int AWidth, int AHeight) {
    const TLookSet& s = FLook.Set();
    const RECT all{0, 0, AWidth, AHeight};
    const RECT tab = TabRect(AWidth, AHeight);
    const bool top = TabPosition == TTabPosition::tpTop;
    // The panel draws the same picture into its non-client area, so the layout depends on the
    // run-time type.
    const bool panel = dynamic_cast<TTabPanel*>(this) != nullptr;
    // A panel's tab stands in a band of its own above (or below) the body; a strip's tab sits inside it.
    RECT body = all;
    // Example: a top tab spanning y 0 to 20 moves the body's top to 20, leaving the band beside
    // the tab in TabBackgroundColor.
    if (panel) {
        FillSolid(ADC, all, s.TabBackgroundColor);
        (top ? body.top : body.bottom) = top ? tab.bottom : tab.top;
    }
    FillSolid(ADC, body, s.Color);
    const TBorderEdges edges = Border ? BorderEdges : 0;
    auto line = [&](LONG l, LONG t, LONG r, LONG b) { FillSolid(ADC, {l, t, r, b}, s.BorderColor); };
    if (edges & beLeft) line(body.left, body.top, body.left + 1, body.bottom);
    if (edges & beRight) line(body.right - 1, body.top, body.right, body.bottom);
    // The edge the tab stands on opens into the tab, unless the tab line runs across it.
    const TBorderEdges tabEdge = top ? beTop : beBottom;
    for (TBorderEdges e : {beTop, beBottom}) {
        if (!(edges & e)) continue;
        const LONG y = e == beTop ? body.top : body.bottom - 1;
        if (e == tabEdge && !TabLine) {
            // Two segments leave a gap under the tab: with a body spanning 0..200 and a tab
            // spanning 5..80, they cover 0..5 and 80..200. The max and min stop a tab wider than
            // the body from reversing a segment.
            line(body.left, y, std::max(body.left, tab.left), y + 1);
            line(std::min(body.right, tab.right), y, body.right, y + 1);
        } else {
            line(body.left, y, body.right, y + 1);
        }
    }
    FillGradient(ADC, tab, s.TabColor, s.TabColorEnd);
    if (Border) {
        line(tab.left, tab.top, tab.left + 1, tab.bottom);
        line(tab.right - 1, tab.top, tab.right, tab.bottom);
        // The tab's outer side, away from the body (for a strip: the side away from its edge).
        const bool outerIsTop = panel ? top : !top;
        if (outerIsTop)
            line(tab.left, tab.top, tab.right, tab.top + 1);
        else
            line(tab.left, tab.bottom - 1, tab.right, tab.bottom);
        if (TabLine && (edges & tabEdge)) {
            // The line runs along the tab's side that meets the body: for a top panel this is its
            // bottom row, for a top strip its top row.
            const LONG y = panel ? (top ? tab.bottom - 1 : tab.top) : (top ? tab.top : tab.bottom - 1);
            line(tab.left, y, tab.right, y + 1);
        }
    }
    RECT text = tab;
    // The text keeps 5 scaled pixels from each side; an image takes its own width plus another 5
    // from the side it is aligned to.
    InflateRect(&text, -Scale(5), 0);
    int iw = 0, ih = 0;
    if (Images && ImageIndex >= 0 && ImageList_GetIconSize(Images->Handle(), &iw, &ih)) {
        const bool right = ImageAlign == TImageAlign::iaRight;
        const int x = right ? text.right - iw : text.left;
        Images->Draw(ADC, ImageIndex, x, tab.top + (tab.bottom - tab.top - ih) / 2);
        if (right)
            text.right = x - Scale(5);
        else
            text.left += iw + Scale(5);
    }
    const std::wstring caption = Caption();
    TSelectGuard sel(ADC, TabFont());
    SetBkMode(ADC, TRANSPARENT);
    SetTextColor(ADC, IsWindowEnabled(FHandle) ? s.TabFontColor : s.DisabledFontColor);
    // A fixed-width tab centres its caption; a tab fitted to its caption starts the text at the
    // left.
    const UINT align = TabWidth > 0 ? DT_CENTER : DT_LEFT;
    DrawTextW(ADC, caption.c_str(), static_cast<int>(caption.size()), &text,
              align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | EllipsisFlag(EllipsisMode));
}

LRESULT TTabBar::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    // Returning 1 skips the background erase, because Paint fills every pixel through its buffer.
    if (AMsg == WM_ERASEBKGND) return 1;
    if (AMsg == WM_SETFONT) {
        // The form's font at a new DPI: the tab's size (and a panel's frame) follow it.
        FFonts.Clear();
        Invalidate();
        return 0;
    }
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

void TTabBar::Paint(HDC ADC, const RECT&) {
    RECT rc;
    GetClientRect(FHandle, &rc);
    TPaintBuffer buffer(ADC, rc);
    Draw(buffer.DC(), rc.right, rc.bottom);
}

TTabPanel::TTabPanel(TWinControl* AParent, const TControlArgs& AArgs) : TTabBar(AParent, AArgs, true) {
    // Virtual calls made while TTabBar's constructor ran reached TTabBar's versions. This call
    // reaches TTabPanel::Invalidate and forces the non-client size to be asked for again, which
    // WndProc answers with Frame().
    Invalidate();
}

RECT TTabPanel::Frame() const {
    RECT w{};
    if (FHandle) GetWindowRect(FHandle, &w);
    const RECT tab = TabRect(w.right - w.left, w.bottom - w.top);
    const TBorderEdges e = Border ? BorderEdges : 0;
    // One pixel for each bordered edge, plus the tab's band on the tab's side: with all edges and
    // a top tab 20 pixels high this gives {1, 21, 1, 1}.
    RECT f{e & beLeft ? 1 : 0, e & beTop ? 1 : 0, e & beRight ? 1 : 0, e & beBottom ? 1 : 0};
    const LONG band = tab.bottom - tab.top;
    if (TabPosition == TTabPosition::tpTop)
        f.top += band;
    else
        f.bottom += band;
    return f;
}

void TTabPanel::Invalidate() {
    // The frame follows the caption's font and the tab's settings.
    if (FHandle)
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // RDW_FRAME repaints the non-client tab and border as well as the client area.
    if (FHandle) RedrawWindow(FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}

LRESULT TTabPanel::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    switch (AMsg) {
    case WM_NCCALCSIZE: {
        // With AWParam set, rgrc[0] holds the proposed window rectangle; otherwise ALParam points
        // to a single RECT. Either way it becomes the client area.
        RECT& r = AWParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(ALParam)->rgrc[0]
                          : *reinterpret_cast<RECT*>(ALParam);
        const RECT f = Frame();
        r.left += f.left;
        r.top += f.top;
        // The clamp keeps the client width and height from going negative when the window is
        // smaller than its frame.
        r.right = std::max(r.left, r.right - f.right);
        r.bottom = std::max(r.top, r.bottom - f.bottom);
        return 0;
    }
    case WM_NCPAINT: {
        RECT w;
        GetWindowRect(FHandle, &w);
        const int width = w.right - w.left, height = w.bottom - w.top;
        HDC dc = GetWindowDC(FHandle);
        if (!dc) return 0;
        const RECT f = Frame();
        // The client area is clipped out, so only the tab band and the border are painted here.
        ExcludeClipRect(dc, f.left, f.top, width - f.right, height - f.bottom);
        {
            TPaintBuffer buffer(dc, {0, 0, width, height});
            Draw(buffer.DC(), width, height);
        }
        ReleaseDC(FHandle, dc);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Labels and check boxes on the panel take its face, not the form's.
        const TLookSet& s = FLook.Set();
        HDC dc = reinterpret_cast<HDC>(AWParam);
        SetBkColor(dc, s.Color);
        SetTextColor(dc, IsWindowEnabled(reinterpret_cast<HWND>(ALParam)) ? s.CaptionFontColor
                                                                          : s.DisabledFontColor);
        return reinterpret_cast<LRESULT>(TTheme::Instance().Brush(s.Color));
    }
    case WM_NCHITTEST: {
        const LRESULT hit = DefaultProc(AMsg, AWParam, ALParam);
        // The tab band and border answer as client, so mouse input there reaches this window as
        // client messages.
        return hit == HTNOWHERE || hit == HTBORDER ? HTCLIENT : hit;
    }
    }
    return TTabBar::WndProc(AMsg, AWParam, ALParam);
}

void TTabPanel::Paint(HDC ADC, const RECT&) {
    RECT rc;
    GetClientRect(FHandle, &rc);
    // Only the body's face is painted here; the tab and border are in the non-client area painted
    // by WM_NCPAINT.
    FillSolid(ADC, rc, FLook.Set().Color);
}

} // namespace vantora
