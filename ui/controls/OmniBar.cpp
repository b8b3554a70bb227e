/*
 * A self-painted window that can act as a button, a tab, a toggle in a group, a collapsible panel
 * with a header, or a drag handle. WndProc passes mouse and key messages to MouseDown, MouseMove
 * and MouseUp, which update the hot, pressed and selected flags, start repeated clicks or window
 * dragging, and end in Click. Selection in a group is worked out over the bars that share the
 * parent, so selecting one bar deselects the others the group helpers name. Paint draws through
 * Draw into a buffer, with colours and fonts picked from the look by State(). Open and Close
 * switch the bar between its remembered opened size and a closed size.
 */
#include "ui/controls/OmniBar.h"
#include <windowsx.h>
#include <commctrl.h>
#include <algorithm>
#include <vector>
#include "core/controls/ColorRef.h"
#include "core/controls/TabGroup.h"
#include "ui/window/Form.h"
#include "ui/paint/ImageList.h"
#include "ui/commands/Menu.h"
#include "ui/paint/PaintBuffer.h"
#include "ui/tasks/Timer.h"

namespace vantora {

namespace {

// Interval of the repeat timer in milliseconds; the first tick only shows the bar pressed, so
// repeated clicks start with the second tick, 200 ms after the press.
constexpr UINT kRepeatMs = 100;

// The colours, edges, font kind and fill one look state paints with; Draw starts from the normal
// set and replaces it per state.
struct TStateColors {
    COLORREF From, To, Border, Font;
    TBorderEdges Edges;
    TLookFontKind FontKind;
    TLookState Fill;
};

// Pairs each bar's parent with its group index in the order of ABars, so indexes into the result
// match indexes into ABars.
std::vector<TGroupMember> GroupMembers(const std::vector<TOmniBar*>& ABars) {
    std::vector<TGroupMember> members;
    for (auto* b : ABars)
        members.push_back({b->Parent(), b->GroupIndex});
    return members;
}

size_t IndexOf(const std::vector<TOmniBar*>& ABars, const TOmniBar* ABar) {
    // Gives ABars.size() when ABar is not in the list.
    return static_cast<size_t>(std::find(ABars.begin(), ABars.end(), ABar) - ABars.begin());
}

} // namespace

TOmniBar::TOmniBar(TWinControl* AParent, const TControlArgs& AArgs) : TWindow(AParent) {
    SetName(AArgs.Name);
    FAlign = AArgs.Align;
    // Only when both width and height keep the defaults of TControlArgs does the bar take 200 by
    // 30; if either is set, the given values are used.
    const bool defaultSize = AArgs.Width == TControlArgs{}.Width && AArgs.Height == TControlArgs{}.Height;
    // The cached fonts are built from the look, so a look change drops them and repaints.
    FLook.OnChange = [this] {
        FFonts.Clear();
        Invalidate();
    };
    // The window is made with its caption without a WM_SETTEXT.
    FCaption = AArgs.Caption;
    Create({.ShortName = L"OmniBar",
            .Style = WS_VISIBLE | WS_CLIPCHILDREN,
            .ExStyle = WS_EX_CONTROLPARENT,
            .Caption = AArgs.Caption,
            .X = AArgs.X,
            .Y = AArgs.Y,
            .Width = defaultSize ? 200 : AArgs.Width,
            .Height = defaultSize ? 30 : AArgs.Height,
            .ClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW});
}

TOmniBar::~TOmniBar() = default;

void TOmniBar::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, FALSE);
}

void TOmniBar::SetCaption(const std::wstring& ACaption) {
    // An equal caption does nothing. With a window, the text goes through WM_SETTEXT and is stored
    // by CaptionSet; without one it is stored directly.
    if (ACaption == FCaption) return;
    if (FHandle)
        SetWindowTextW(FHandle, ACaption.c_str());
    else
        FCaption = ACaption;
}

void TOmniBar::CaptionSet(const wchar_t* AText) {
    FCaption.assign(AText ? AText : L"");
    // Runs after the window has accepted the text, so the auto width is measured with the new
    // caption.
    if (AutoWidth) AdjustSize();
    Invalidate();
}

void TOmniBar::SetEnabled(bool AEnabled) {
    TWindow::SetEnabled(AEnabled);
    Invalidate();
}

std::vector<TOmniBar*> TOmniBar::Siblings() const {
    std::vector<TOmniBar*> bars;
    // Without a parent the bar is its own only sibling; with a parent the list also includes the
    // bar itself.
    if (!FParent) return {const_cast<TOmniBar*>(this)};
    for (auto* c : FParent->Controls())
        if (auto* b = dynamic_cast<TOmniBar*>(c)) bars.push_back(b);
    return bars;
}

bool TOmniBar::GroupHasOthers() const {
    const auto bars = Siblings();
    return vantora::GroupHasOthers(GroupMembers(bars), IndexOf(bars, this));
}

void TOmniBar::SetSelected(bool AValue) {
    // The early return for an unchanged value also ends the recursion when a deselected bar is
    // asked to deselect again.
    if (AValue == FSelected) return;
    FSelected = AValue;
    if (AValue) {
        const auto bars = Siblings();
        // Only a bar that becomes selected deselects others; the group helper picks which
        // siblings.
        for (size_t i : GroupSiblingsToDeselect(GroupMembers(bars), IndexOf(bars, this)))
            bars[i]->SetSelected(false);
    }
    Invalidate();
    if (OnSelectedChanged) OnSelectedChanged();
}

void TOmniBar::SetImageIndex(int AValue) {
    if (AValue == FImageIndex) return;
    FImageIndex = AValue;
    if (AutoWidth) AdjustSize();
    Invalidate();
}

TOmniBar* TOmniBar::FindTab(int ATabIndex) const {
    for (auto* c : FControls)
        if (auto* b = dynamic_cast<TOmniBar*>(c); b && b->TabMode && b->TabIndex == ATabIndex) return b;
    return nullptr;
}

void TOmniBar::SelectTab(int ATabIndex) {
    if (TOmniBar* tab = FindTab(ATabIndex)) tab->SetSelected(true);
}

void TOmniBar::SetSelectedTab(int ATabIndex, bool AOnClick) {
    TOmniBar* tab = FindTab(ATabIndex);
    if (!tab) return;
    tab->SetSelected(true);
    // With AOnClick the tab's handler runs as if it had been clicked, after the tab is selected.
    if (AOnClick) tab->Click();
}

void TOmniBar::SetTabVisible(int ATabIndex, bool AValue) {
    for (auto* c : FControls)
        if (auto* b = dynamic_cast<TOmniBar*>(c); b && b->TabMode && b->TabIndex == ATabIndex)
            b->SetVisible(AValue);
    // Only showing a tab can need more room, so hiding one does not resize the bar.
    if (AValue && AutoSize) AdjustSize();
}

void TOmniBar::MakeVisible(bool AValue) {
    // Aligned bars are placed in the order they were made, so a bar shown again is back in its design place.
    SetVisible(AValue);
    if (AValue && FParent) FParent->Realign();
}

void TOmniBar::SetOpenedSize(int AValue) {
    // The clamped size is kept even while closed, for Open to use later. An opened bar is resized
    // at once: its height for csCollapse, its width otherwise.
    FOpenedSize = ClampOpenedSize(AValue, Scale(CompactSize), MaxWidth);
    if (!FOpened || CloseStyle == TCloseStyle::csNone || !FHandle) return;
    if (CloseStyle == TCloseStyle::csCollapse)
        SetHeight(FOpenedSize);
    else
        SetWidth(FOpenedSize);
}

void TOmniBar::Close() {
    if (CloseStyle == TCloseStyle::csNone || !FOpened) return;
    if (OnBeforeClose) OnBeforeClose();
    const bool collapse = CloseStyle == TCloseStyle::csCollapse;
    // On the first close without a set size, the current height or width is remembered as the
    // opened size.
    if (FOpenedSize <= 0) FOpenedSize = collapse ? Height() : Width();
    const int size = ClosedSize(CloseStyle, HeaderActive, HeaderHeight(), Scale(CompactSize));
    FOpened = false;
    if (collapse)
        SetHeight(size);
    else
        SetWidth(size);
    Invalidate();
    if (OnAfterClose) OnAfterClose();
}

void TOmniBar::Open() {
    if (CloseStyle == TCloseStyle::csNone || FOpened) return;
    if (OnBeforeOpen) OnBeforeOpen();
    FOpened = true;
    // Without a remembered size the bar opens at whatever size it has.
    if (FOpenedSize > 0) {
        if (CloseStyle == TCloseStyle::csCollapse)
            SetHeight(FOpenedSize);
        else
            SetWidth(FOpenedSize);
    }
    Invalidate();
    if (OnAfterOpen) OnAfterOpen();
}

void TOmniBar::Click() {
    if (OnClick) {
        // Copied before it runs so the handler survives even if it reassigns OnClick.
        auto run = OnClick;
        run();
    }
}

void TOmniBar::MakeTab(int AGroupIndex, int ATabIndex, std::function<void()> AOnClick) {
    TabMode = true;
    ButtonMode = true;
    GroupIndex = AGroupIndex;
    TabIndex = ATabIndex;
    AutoWidth = true;
    OnClick = std::move(AOnClick);
    // Sizes the tab to its caption and image right away.
    AdjustSize();
}

void TOmniBar::SetTheme() {
    FLook.SetTheme();
    Invalidate();
}

void TOmniBar::ApplyTheme() {
    SetTheme();
    TWindow::ApplyTheme();
}

void TOmniBar::ScaleForDpi(int AOldDpi, int ANewDpi) {
    // Keeps the opened size in step with the DPI; for example, 150 pixels at 96 DPI become 225 at
    // 144 DPI. Fonts are rebuilt for the new DPI.
    if (FOpenedSize > 0) FOpenedSize = MulDiv(FOpenedSize, ANewDpi, AOldDpi);
    FFonts.Clear();
    TWindow::ScaleForDpi(AOldDpi, ANewDpi);
}

void TOmniBar::DeclareProperties(TPropertyList& AList) {
    TWindow::DeclareProperties(AList);
    AList.Integer(
        L"OpenedSize", [this] { return FOpenedSize; },
        [this](std::int64_t v) { SetOpenedSize(static_cast<int>(v)); });
    AList.Boolean(
        L"Opened", [this] { return FOpened; }, [this](bool v) { v ? Open() : Close(); });
    AList.Boolean(
        L"Selected", [this] { return FSelected; }, [this](bool v) { SetSelected(v); });
}

int TOmniBar::CurrentImageIndex() const {
    // The opened and closed variants apply only to an active header with a close style; a negative
    // variant falls back to the plain image index.
    if (HeaderActive && CloseStyle != TCloseStyle::csNone) {
        const int variant = FOpened ? ImageIndexOpened : ImageIndexClosed;
        if (variant >= 0) return variant;
    }
    return FImageIndex;
}

const std::wstring& TOmniBar::CurrentSymbol() const {
    if (HeaderActive && CloseStyle != TCloseStyle::csNone) {
        const std::wstring& variant = FOpened ? SymbolOpened : SymbolClosed;
        if (!variant.empty()) return variant;
    }
    return Symbol;
}

void TOmniBar::AdjustSize() {
    if (!FHandle) return;
    if (AutoWidth) {
        TWindowDC dc(FHandle);
        HFONT font = FFonts.Get(FLook, TLookFontKind::lfCaption, Form() ? Form()->Font() : nullptr, Dpi());
        TSelectGuard sel(dc.Get(), font);
        // A hidden caption is measured as empty text, so the width is only the indents, the image
        // and the border.
        const std::wstring_view text = ShowCaption ? std::wstring_view(FCaption) : std::wstring_view();
        SIZE sz{};
        GetTextExtentPoint32W(dc.Get(), text.data(), static_cast<int>(text.size()), &sz);
        int w = sz.cx + Scale(LeftIndent) + Scale(RightIndent);
        int iw = 0, ih = 0;
        if (Images && CurrentImageIndex() >= 0 && ImageList_GetIconSize(Images->Handle(), &iw, &ih))
            w += iw + (text.empty() ? 0 : Scale(4));
        // One pixel on each side for the border.
        if (Border) w += 2;
        SetWidth(w);
    }
    if (AutoSize) {
        int bottom = -1;
        for (auto* c : FControls)
            if (c->Visible()) bottom = std::max(bottom, c->BoundsRect().Bottom);
        // The height follows the lowest visible child, plus one pixel when a bottom border is
        // drawn; without visible children the height stays.
        if (bottom >= 0) SetHeight(bottom + (Border && (BorderEdges & beBottom) ? 1 : 0));
    }
}

TLookState TOmniBar::State() const {
    // Disabled wins over selected or pressed, and those win over hot; hot counts only with
    // HotTrack.
    if (FHandle && !IsWindowEnabled(FHandle)) return TLookState::lsDisabled;
    if (FSelected || FPressed) return TLookState::lsSelected;
    if (HotTrack && FHot) return TLookState::lsHot;
    return TabMode ? TLookState::lsTab : TLookState::lsNormal;
}

void TOmniBar::DrawImage(HDC ADC, int AIndex, int AX, int AY) const {
    if (State() != TLookState::lsDisabled) {
        Images->Draw(ADC, AIndex, AX, AY);
        return;
    }
    // Greyed: the image drawn over black and over white tells each pixel's colour and coverage; the colour
    // turns grey by the weights and is laid over what is already there.
    int w = 0, h = 0;
    if (!ImageList_GetIconSize(Images->Handle(), &w, &h) || w <= 0 || h <= 0) return;
    TDibSection black, white, under;
    if (!black.Create(ADC, w, h) || !white.Create(ADC, w, h) || !under.Create(ADC, w, h)) return;
    FillSolid(black.DC(), {0, 0, w, h}, RGB(0, 0, 0));
    Images->Draw(black.DC(), AIndex, 0, 0);
    FillSolid(white.DC(), {0, 0, w, h}, RGB(255, 255, 255));
    Images->Draw(white.DC(), AIndex, 0, 0);
    BitBlt(under.DC(), 0, 0, w, h, ADC, AX, AY, SRCCOPY);
    GdiFlush();
    const auto& f = DisabledBitmapFactors;
    for (int i = 0; i < w * h; ++i) {
        const std::uint32_t b = black.Bits()[i], wh = white.Bits()[i], u = under.Bits()[i];
        // The green channel over white minus over black measures transparency. An opaque pixel
        // looks the same on both, difference 0, alpha 255; a fully transparent one differs by 255,
        // alpha 0, and is skipped. A difference of 64 gives alpha 191.
        const int alpha = 255 - (static_cast<int>(wh >> 8 & 0xFF) - static_cast<int>(b >> 8 & 0xFF));
        if (alpha <= 0) continue;
        // Over black the pixel is colour x alpha: the weights apply to that, then it is laid over the rest.
        const int grey = std::clamp(
            static_cast<int>(f[0] * (b >> 16 & 0xFF) + f[1] * (b >> 8 & 0xFF) + f[2] * (b & 0xFF) + 0.5), 0,
            255);
        // Adds the underlying channel, scaled by the transparency, to the grey. For example, grey
        // 100 over a channel of 200 at alpha 191 gives 100 + 200 * 64 / 255 = 150.
        auto mix = [&](std::uint32_t AUnder) {
            return static_cast<std::uint32_t>(
                std::clamp(grey + static_cast<int>(AUnder) * (255 - alpha) / 255, 0, 255));
        };
        // The result replaces the copy of the destination, and the loop's end copies it back as a
        // whole.
        under.Bits()[i] = mix(u >> 16 & 0xFF) << 16 | mix(u >> 8 & 0xFF) << 8 | mix(u & 0xFF);
    }
    BitBlt(ADC, AX, AY, w, h, under.DC(), 0, 0, SRCCOPY);
}

void TOmniBar::Draw(HDC ADC, const RECT& R) {
    const TLookSet& s = FLook.Set();
    const TLookState state = State();
    TStateColors c{
        s.Color, s.ColorEnd, s.BorderColor, s.CaptionFontColor, BorderEdges, TLookFontKind::lfCaption, state};
    switch (state) {
    case TLookState::lsDisabled:
        c = {s.DisabledColor,
             s.DisabledColorEnd,
             s.DisabledBorderColor,
             s.DisabledFontColor,
             DisabledBorderEdges,
             TLookFontKind::lfDisabled,
             state};
        break;
    case TLookState::lsSelected:
        c = {s.SelectedColor,
             s.SelectedColorEnd,
             s.SelectedBorderColor,
             s.SelectedFontColor,
             SelectedBorderEdges,
             TLookFontKind::lfSelected,
             state};
        break;
    case TLookState::lsHot:
        c = {s.HotColor,           s.HotColorEnd, s.HotBorderColor, s.HotFontColor, HotBorderEdges,
             TLookFontKind::lfHot, state};
        break;
    case TLookState::lsTab:
        // Tabs keep the normal border colour and edges but use the tab fill and font colours.
        c = {s.TabColor,  s.TabColorEnd,        s.BorderColor, s.TabFontColor,
             BorderEdges, TLookFontKind::lfTab, state};
        break;
    default:
        break;
    }
    auto paintFill = [&](const RECT& ARect, COLORREF AFrom, COLORREF ATo, TLookState AFill) {
        const TLookFill& fill = FLook.Fill(AFill);
        // Both ends of the fill take the state's luminosity adjustment before a gradient or solid
        // fill.
        const COLORREF from = AdjustLuminosity(AFrom, fill.Luminosity),
                       to = AdjustLuminosity(ATo, fill.Luminosity);
        if (fill.Gradient)
            FillGradient(ADC, ARect, from, to);
        else
            FillSolid(ADC, ARect, from);
    };
    paintFill(R, c.From, c.To, c.Fill);

    RECT text = R;
    if (HeaderActive) {
        // The header band is clipped to the bar's bottom. With a header, the image and caption are
        // placed in the band instead of the whole bar.
        RECT hr{R.left, R.top, R.right, std::min<LONG>(R.top + HeaderHeight(), R.bottom)};
        paintFill(hr, s.HeaderColor, s.HeaderColorEnd, TLookState::lsHeader);
        if (HeaderSeparator)
            FillSolid(ADC, {hr.left, hr.bottom - 1, hr.right, hr.bottom}, s.HeaderSeparatorColor);
        text = hr;
    }
    if (Border && c.Edges) {
        RECT b = R;
        // Without BorderOutline the edges are drawn one pixel inside the bar.
        if (!BorderOutline) InflateRect(&b, -1, -1);
        if (c.Edges & beLeft) FillSolid(ADC, {b.left, b.top, b.left + 1, b.bottom}, c.Border);
        if (c.Edges & beTop) FillSolid(ADC, {b.left, b.top, b.right, b.top + 1}, c.Border);
        if (c.Edges & beRight) FillSolid(ADC, {b.right - 1, b.top, b.right, b.bottom}, c.Border);
        if (c.Edges & beBottom) FillSolid(ADC, {b.left, b.bottom - 1, b.right, b.bottom}, c.Border);
    }
    if (SelectionBar && FSelected) {
        // The bar's thickness is given in design pixels and scaled to the DPI.
        const int w = Scale(SelectionBarWidth);
        RECT bar = R;
        switch (SelectionBarPosition) {
        case TSelectionBarPosition::sbLeft:
            bar.right = bar.left + w;
            break;
        case TSelectionBarPosition::sbTop:
            bar.bottom = bar.top + w;
            break;
        case TSelectionBarPosition::sbRight:
            bar.left = bar.right - w;
            break;
        case TSelectionBarPosition::sbBottom:
            bar.top = bar.bottom - w;
            break;
        }
        FillSolid(ADC, bar, s.SelectionBarColor);
    }

    text.left += Scale(LeftIndent);
    text.right -= Scale(RightIndent);
    HFONT base = Form() ? Form()->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(ADC, TRANSPARENT);

    // The image or symbol, and what it leaves of the caption's area.
    int iw = 0, ih = 0;
    const int index = CurrentImageIndex();
    // With UseSymbols no image is drawn, even when an image list is assigned.
    const bool image =
        !UseSymbols && Images && index >= 0 && ImageList_GetIconSize(Images->Handle(), &iw, &ih);
    const std::wstring& symbol = CurrentSymbol();
    HFONT symbolFont = nullptr;
    if (UseSymbols && !symbol.empty()) {
        symbolFont = FFonts.Get(FLook, TLookFontKind::lfSymbol, base, Dpi());
        TSelectGuard sel(ADC, symbolFont);
        SIZE sz{};
        GetTextExtentPoint32W(ADC, symbol.c_str(), static_cast<int>(symbol.size()), &sz);
        // The symbol's text extent stands in for the image size in the placement below.
        iw = sz.cx;
        ih = sz.cy;
    }
    if (image || symbolFont) {
        const int gap = Scale(4);
        // By default the image sits at the text area's left, centred vertically.
        int x = text.left, y = text.top + (text.bottom - text.top - ih) / 2;
        switch (ImageAlign) {
        case TImageAlign::iaLeft:
            text.left += iw + gap;
            break;
        case TImageAlign::iaRight:
            x = text.right - iw;
            text.right = x - gap;
            break;
        case TImageAlign::iaTop:
            x = text.left + (text.right - text.left - iw) / 2;
            y = text.top + Scale(TopIndent);
            // The image goes below the top indent and the caption area starts under it.
            text.top = y + ih;
            break;
        case TImageAlign::iaBottom:
            x = text.left + (text.right - text.left - iw) / 2;
            y = text.bottom - Scale(TopIndent) - ih;
            text.bottom = y;
            break;
        case TImageAlign::iaCenter:
            x = text.left + (text.right - text.left - iw) / 2;
            // The text area is left as it is, so the caption is drawn across the centred image.
            break;
        }
        if (image) {
            DrawImage(ADC, index, x, y);
        } else {
            TSelectGuard sel(ADC, symbolFont);
            SetTextColor(ADC, state == TLookState::lsDisabled ? s.DisabledFontColor : s.SymbolFontColor);
            TextOutW(ADC, x, y, symbol.c_str(), static_cast<int>(symbol.size()));
        }
    }
    if (ShowCaption) {
        const std::wstring& caption = FCaption;
        TSelectGuard sel(ADC, FFonts.Get(FLook, c.FontKind, base, Dpi()));
        SetTextColor(ADC, c.Font);
        // Any other alignment value draws left-aligned.
        const UINT align = Alignment == TTextAlign::taCenter         ? DT_CENTER
                           : Alignment == TTextAlign::taRightJustify ? DT_RIGHT
                                                                     : DT_LEFT;
        DrawTextW(ADC, caption.c_str(), static_cast<int>(caption.size()), &text,
                  align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (FHandle && GetFocus() == FHandle) {
        // The focus rectangle is drawn two pixels inside the edge whenever the bar holds the
        // focus.
        RECT f = R;
        InflateRect(&f, -2, -2);
        DrawFocusRect(ADC, &f);
    }
    if (OnAfterPaint) OnAfterPaint(ADC, R);
}

void TOmniBar::Paint(HDC ADC, const RECT&) {
    RECT rc;
    GetClientRect(FHandle, &rc);
    // Draw paints the whole client area into the buffer, which is why WM_ERASEBKGND is skipped.
    TPaintBuffer buffer(ADC, rc);
    Draw(buffer.DC(), rc);
}

HWND TOmniBar::MoveTarget() const {
    // A null target, including any unlisted mode, means a press does not drag anything.
    switch (MoveMode) {
    case TMoveMode::mmOwner:
        return Form() ? Form()->Handle() : nullptr;
    case TMoveMode::mmSelf:
        return FHandle;
    case TMoveMode::mmParent:
        return FParent ? FParent->Handle() : nullptr;
    default:
        return nullptr;
    }
}

void TOmniBar::MouseDown(POINT APoint) {
    // Takes the focus only as a tab stop and while enabled.
    if ((GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(FHandle)) ::SetFocus(FHandle);
    FMouseDown = true;
    // Capture makes MouseUp and the drag moves arrive even when the mouse leaves the bar.
    SetCapture(FHandle);
    if (ButtonMode) SetSelected(ButtonSelectedOnPress(FSelected, GroupIndex, GroupHasOthers()));
    RECT rc;
    GetClientRect(FHandle, &rc);
    // A drop-down menu replaces the press: capture is released, the menu opens at the bar's
    // bottom-left corner in screen coordinates, and the bar is deselected once Popup returns.
    if (DropDownMenu && PtInRect(&rc, APoint)) {
        FMouseDown = false;
        ReleaseCapture();
        POINT below{0, rc.bottom};
        ClientToScreen(FHandle, &below);
        DropDownMenu->Popup(Form() ? Form()->Handle() : FHandle, below.x, below.y);
        SetSelected(false);
        return;
    }
    if (RepeatClickWhenPressed) {
        if (!FRepeat) {
            // The timer is made once and reused for later presses.
            FRepeat = std::make_unique<TTimer>(kRepeatMs);
            FRepeat->OnTimer = [this] {
                // The first tick only shows the bar pressed; every later one is a click.
                if (++FRepeatTicks == 1) {
                    FPressed = true;
                    Invalidate();
                } else {
                    Click();
                }
            };
        }
        // Each press starts the count again, so its first tick only shows the bar pressed.
        FRepeatTicks = 0;
        FRepeat->SetEnabled(true);
    }
    if (HWND target = MoveTarget()) {
        // In screen coordinates from the message itself: the bar may move along with what it drags.
        FDragging = true;
        FDragStart = APoint;
        ClientToScreen(FHandle, &FDragStart);
        GetWindowRect(target, &FDragOrigin);
        // For a child window the origin is mapped into its parent's client coordinates, which
        // SetWindowPos expects for children.
        if (GetWindowLongPtrW(target, GWL_STYLE) & WS_CHILD)
            MapWindowPoints(HWND_DESKTOP, GetParent(target), reinterpret_cast<POINT*>(&FDragOrigin), 2);
    }
}

void TOmniBar::MouseMove(POINT APoint) {
    if (!FHot) {
        FHot = true;
        // A single WM_MOUSELEAVE is requested, which clears FHot again; until then FHot stays set,
        // so tracking is requested once per entry.
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, FHandle, 0};
        TrackMouseEvent(&tme);
        if (HotTrack) Invalidate();
    }
    if (!FDragging || GetCapture() != FHandle) return;
    POINT now = APoint;
    ClientToScreen(FHandle, &now);
    const int dx = now.x - FDragStart.x, dy = now.y - FDragStart.y;
    // The target moves by the mouse's offset from the drag start; size, z-order and activation
    // stay unchanged.
    if (HWND target = MoveTarget())
        SetWindowPos(target, nullptr, FDragOrigin.left + dx, FDragOrigin.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TOmniBar::StopRepeat() {
    if (FRepeat) FRepeat->SetEnabled(false);
    FRepeatTicks = 0;
    if (FPressed) {
        FPressed = false;
        Invalidate();
    }
}

void TOmniBar::MouseUp(POINT APoint) {
    const bool wasDown = FMouseDown;
    FMouseDown = false;
    bool moved = false;
    if (FDragging) {
        POINT now = APoint;
        ClientToScreen(FHandle, &now);
        // A movement larger than the system's drag threshold in either direction counts as a move,
        // which suppresses the click.
        moved = std::abs(now.x - FDragStart.x) > GetSystemMetrics(SM_CXDRAG) ||
                std::abs(now.y - FDragStart.y) > GetSystemMetrics(SM_CYDRAG);
        FDragging = false;
    }
    if (GetCapture() == FHandle) ReleaseCapture();
    StopRepeat();
    // Only the release of a press that began on the bar goes on; a lost capture has already
    // cleared FMouseDown.
    if (!wasDown) return;
    if (ButtonMode) SetSelected(ButtonSelectedOnRelease(FSelected, GroupIndex));
    RECT rc;
    GetClientRect(FHandle, &rc);
    const bool inside = PtInRect(&rc, APoint);
    // A release in the header of a closable bar toggles it; the same release still counts as a
    // click below.
    if (inside && HeaderActive && CloseStyle != TCloseStyle::csNone && APoint.y < HeaderHeight()) {
        if (FOpened)
            Close();
        else
            Open();
    }
    if (inside && !moved) Click();
}

LRESULT TOmniBar::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    const POINT pt{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    switch (AMsg) {
    case WM_ERASEBKGND:
        // Draw covers the whole client area, so erasing is skipped.
        return 1;
    case WM_SETTEXT: {
        const LRESULT result = TWindow::WndProc(AMsg, AWParam, ALParam);
        // CaptionSet runs only when the default handler accepted the text.
        if (result) CaptionSet(reinterpret_cast<const wchar_t*>(ALParam));
        return result;
    }
    case WM_LBUTTONDOWN:
        MouseDown(pt);
        return 0;
    case WM_LBUTTONDBLCLK:
        // The class has CS_DBLCLKS, so the second press of a double click arrives here instead of
        // as WM_LBUTTONDOWN and is treated as a press as well.
        MouseDown(pt);
        if (OnDblClick) OnDblClick();
        return 0;
    case WM_LBUTTONUP:
        MouseUp(pt);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(pt);
        return 0;
    case WM_MOUSELEAVE:
        FHot = false;
        if (HotTrack) Invalidate();
        return 0;
    case WM_CAPTURECHANGED:
        // When another window takes the capture, the press, drag and repeat end without a click.
        if (FMouseDown && reinterpret_cast<HWND>(ALParam) != FHandle) {
            FMouseDown = FDragging = false;
            StopRepeat();
        }
        return 0;
    case WM_KEYDOWN:
        if (AWParam == VK_SPACE || AWParam == VK_RETURN) {
            if (ButtonMode) {
                // The keyboard press and release run in one step, so the group rules apply as for
                // a mouse click.
                SetSelected(ButtonSelectedOnPress(FSelected, GroupIndex, GroupHasOthers()));
                SetSelected(ButtonSelectedOnRelease(FSelected, GroupIndex));
            }
            Click();
            return 0;
        }
        break;
    case WM_SETFONT:
        FFonts.Clear();
        if (AutoWidth) AdjustSize();
        Invalidate();
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog manager to pass characters to the bar and to treat it as a button.
        return DLGC_WANTCHARS | DLGC_BUTTON;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        Invalidate();
        // Falls through to TWindow so that these messages still get their usual handling.
        break;
    }
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

} // namespace vantora
