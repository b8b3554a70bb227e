/*
 * Binds each toolkit object to its HWND through a window property, and keeps the parent and child
 * tree that docking, DPI scaling, fonts, theming and persistence walk. Geometry is read from the
 * live window on each call. The explicit width and height fields remember the size a docked
 * control asked for, so that Realign can pass it to DockLayout instead of the smaller size a
 * parent last left it. Controls register with their parent when constructed and unregister when
 * destroyed. Most setters do nothing until a handle exists.
 */
#include "ui/window/WinControl.h"
#include <algorithm>
#include "core/text/CaseFold.h"
#include "ui/window/Form.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// The object of a window lives in a window property, so that windows of our own classes and subclassed
// system controls are found the same way.
constexpr wchar_t kObjectPropName[] = L"Vantora.Object";

// The property by its atom: a name is looked up in the atom table on every call, a round trip to the window
// server under Wine, and FromHandle runs for every message the program dispatches.
LPCWSTR ObjectProp() {
    // The atom is added once per process. If that fails, the string name is used as the property
    // key, which FromHandle and BindHandle accept equally.
    static const ATOM atom = GlobalAddAtomW(kObjectPropName);
    return atom ? MAKEINTATOM(atom) : kObjectPropName;
}

} // namespace

TWinControl::TWinControl(TWinControl* AParent) : FParent(AParent) {
    // Registration order in FControls is the order Realign passes items to DockLayout and the
    // order of every recursion.
    if (FParent) FParent->FControls.push_back(this);
}

TWinControl::~TWinControl() {
    // The window is destroyed first, while this object is still registered with its parent.
    // Children are only detached, not deleted, so their objects outlive this one with no parent.
    DestroyHandle();
    for (auto* c : FControls)
        c->FParent = nullptr;
    if (FParent) std::erase(FParent->FControls, this);
}

TWinControl* TWinControl::FromHandle(HWND AWnd) noexcept {
    // Any window without the property, including foreign ones, yields nullptr.
    return AWnd ? static_cast<TWinControl*>(GetPropW(AWnd, ObjectProp())) : nullptr;
}

void TWinControl::BindHandle(HWND AWnd) {
    FHandle = AWnd;
    SetPropW(AWnd, ObjectProp(), this);
}

void TWinControl::UnbindHandle() {
    if (FHandle) RemovePropW(FHandle, ObjectProp());
    FHandle = nullptr;
}

void TWinControl::DestroyHandle() {
    // FHandle is not cleared here; it stays set until UnbindHandle runs for the window's
    // destruction.
    if (FHandle) DestroyWindow(FHandle);
}

TForm* TWinControl::Form() const noexcept {
    const TWinControl* c = this;
    while (c->FParent)
        c = c->FParent;
    // The walk stops at the root of the object tree, so a tree whose root is not a TForm yields
    // nullptr.
    return dynamic_cast<TForm*>(const_cast<TWinControl*>(c));
}

int TWinControl::Dpi() const noexcept {
    if (const TForm* f = Form()) return f->FormDpi();
    return 96;
}

TRectI TWinControl::BoundsRect() const {
    if (!FHandle) return {};
    RECT r{};
    GetWindowRect(FHandle, &r);
    HWND parent = GetParent(FHandle);
    // Only real child windows are mapped into the parent's client coordinates. GetParent also
    // returns the owner of an owned top-level window, which must keep screen coordinates.
    if (parent && (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

TRectI TWinControl::ClientRect() const {
    RECT r{};
    if (FHandle) GetClientRect(FHandle, &r);
    return {r.left, r.top, r.right, r.bottom};
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (!FHandle) return;
    // Negative sizes are clamped to 0. The clamped values also become the explicit size that
    // Realign asks for from now on, even for an undocked control.
    FExplicitWidth = std::max(AWidth, 0);
    FExplicitHeight = std::max(AHeight, 0);
    SetWindowPos(FHandle, nullptr, ALeft, ATop, FExplicitWidth, FExplicitHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Only an aligned control triggers the parent's Realign, which may then override the position
    // and size just set.
    if (FAlign != TAlign::alNone && FParent) FParent->Realign();
}

int TWinControl::ExplicitWidth() const {
    const bool docked = FAlign == TAlign::alLeft || FAlign == TAlign::alRight;
    // For example, a control docked left that was given 200 pixels and squeezed to 150 still
    // reports 200. A control aligned top reports its current width.
    return docked && FExplicitWidth >= 0 ? FExplicitWidth : Width();
}

int TWinControl::ExplicitHeight() const {
    const bool docked = FAlign == TAlign::alTop || FAlign == TAlign::alBottom;
    return docked && FExplicitHeight >= 0 ? FExplicitHeight : Height();
}

void TWinControl::SetAlign(TAlign AAlign) {
    // The size asked for in the new place is the one the control has now.
    if (AAlign != FAlign) FExplicitWidth = FExplicitHeight = -1;
    FAlign = AAlign;
    if (FParent) FParent->Realign();
}

bool TWinControl::Visible() const {
    // This reads the control's own WS_VISIBLE style, so a control on a hidden parent still reports
    // true.
    return FHandle && (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_VISIBLE);
}

void TWinControl::SetVisible(bool AVisible) {
    if (!FHandle || AVisible == Visible()) return;
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(FHandle, AVisible ? SW_SHOWNA : SW_HIDE);
    if (FAlign != TAlign::alNone && FParent) FParent->Realign();
}

bool TWinControl::Enabled() const {
    return FHandle && IsWindowEnabled(FHandle);
}

void TWinControl::SetEnabled(bool AEnabled) {
    if (FHandle) EnableWindow(FHandle, AEnabled);
}

std::wstring TWinControl::Caption() const {
    if (!FHandle) return {};
    // One extra character leaves room for the terminator, and the string is then trimmed to the
    // count actually copied.
    std::wstring s(static_cast<size_t>(GetWindowTextLengthW(FHandle)) + 1, L'\0');
    s.resize(static_cast<size_t>(GetWindowTextW(FHandle, s.data(), static_cast<int>(s.size()))));
    return s;
}

void TWinControl::SetCaption(const std::wstring& ACaption) {
    // Setting the same text again is skipped, so no needless WM_SETTEXT is sent.
    if (FHandle && Caption() != ACaption) SetWindowTextW(FHandle, ACaption.c_str());
}

void TWinControl::SetHint(std::wstring AHint) {
    FHint = std::move(AHint);
    // A form's own hint is stored but not pushed to the hint window. Neither is any hint before
    // the handle exists.
    if (TForm* f = Form(); f && FHandle && f != this) f->UpdateHint(*this);
}

void TWinControl::RelayMouseToHint(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    switch (AMsg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // Only these mouse messages are relayed, and only for controls with a hint.
        if (FHint.empty()) return;
        if (TForm* f = Form(); f && f != this) f->RelayHintEvent(FHandle, AMsg, AWParam, ALParam);
        return;
    default:
        return;
    }
}

void TWinControl::SetFocus() {
    if (FHandle) ::SetFocus(FHandle);
}

void TWinControl::Realign() {
    if (!FHandle) return;
    std::vector<TDockItem> items;
    std::vector<TWinControl*> aligned;
    for (auto* c : FControls) {
        // Unaligned controls and controls without a window take no part in the layout.
        if (c->FAlign == TAlign::alNone || !c->FHandle) continue;
        // The layout asks for the size the control was given, not what a smaller parent left it.
        TRectI wanted = c->BoundsRect();
        if (c->FExplicitWidth < 0) c->FExplicitWidth = wanted.Width();
        if (c->FExplicitHeight < 0) c->FExplicitHeight = wanted.Height();
        wanted.Right = wanted.Left + c->FExplicitWidth;
        wanted.Bottom = wanted.Top + c->FExplicitHeight;
        // Hidden controls are passed to DockLayout with their visibility flag, but only visible
        // ones are moved below.
        items.push_back({c->FAlign, c->Visible(), wanted});
        aligned.push_back(c);
    }
    if (items.empty()) return;
    DockLayout(ClientRect(), items);
    for (size_t i = 0; i < items.size(); ++i) {
        const TRectI& b = items[i].Bounds;
        // SetWindowPos is skipped when the bounds already match. This avoids a move that would
        // raise another WM_SIZE and Realign in the child.
        if (items[i].Visible && !(aligned[i]->BoundsRect() == b))
            SetWindowPos(aligned[i]->FHandle, nullptr, b.Left, b.Top, b.Width(), b.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TWinControl::ApplyTheme() {
    for (auto* c : FControls)
        c->ApplyTheme();
}

void TWinControl::ScaleForDpi(int AOldDpi, int ANewDpi) {
    // MulDiv rounds. For example, an explicit width of 100 going from 96 to 144 DPI becomes 150.
    // Unset values (-1) are left alone.
    if (FExplicitWidth >= 0) FExplicitWidth = MulDiv(FExplicitWidth, ANewDpi, AOldDpi);
    if (FExplicitHeight >= 0) FExplicitHeight = MulDiv(FExplicitHeight, ANewDpi, AOldDpi);
    // A top-level window (no parent) keeps its bounds here, and only its children are scaled.
    if (FParent && FHandle) {
        TRectI b = BoundsRect();
        SetWindowPos(FHandle, nullptr, MulDiv(b.Left, ANewDpi, AOldDpi), MulDiv(b.Top, ANewDpi, AOldDpi),
                     MulDiv(b.Width(), ANewDpi, AOldDpi), MulDiv(b.Height(), ANewDpi, AOldDpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (auto* c : FControls)
        c->ScaleForDpi(AOldDpi, ANewDpi);
}

HBRUSH TWinControl::HandleCtlColor(HDC ADC) {
    const auto& p = TTheme::Instance().Palette();
    // A control's own colours override the theme's. The text colour also depends on whether the
    // control is enabled.
    COLORREF back = FColor != CLR_INVALID ? FColor : p.Panel;
    SetTextColor(ADC, FFontColor != CLR_INVALID ? FFontColor : (Enabled() ? p.PanelText : p.DisabledText));
    SetBkColor(ADC, back);
    // The brush is taken from the theme for the chosen background colour.
    return TTheme::Instance().Brush(back);
}

IPersistent* TWinControl::PersistentOwner() const {
    // The search starts at the parent, so a form or frame never finds itself as its own owner.
    for (TWinControl* c = FParent; c; c = c->FParent)
        if (c->IsPersistentOwner()) return c;
    return nullptr;
}

IPersistent* TWinControl::FindPersistent(std::wstring_view AName) const {
    for (auto* p : FComponents)
        if (SameTextNoCase(p->PersistentName(), AName)) return p;
    // The controls of nested forms and frames belong to those; the nested owner itself is searched.
    for (auto* c : FControls) {
        if (!c->FName.empty() && SameTextNoCase(c->FName, AName)) return c;
        if (!c->IsPersistentOwner())
            if (IPersistent* p = c->FindPersistent(AName)) return p;
    }
    return nullptr;
}

void TWinControl::AddPersistent(IPersistent& AComponent) {
    // Adding the same component twice keeps one entry.
    if (std::find(FComponents.begin(), FComponents.end(), &AComponent) == FComponents.end())
        FComponents.push_back(&AComponent);
}

void TWinControl::DeclareProperties(TPropertyList& AList) {
    AList.Integer(
        L"Left", [this] { return Left(); }, [this](std::int64_t v) { SetLeft(static_cast<int>(v)); });
    AList.Integer(
        L"Top", [this] { return Top(); }, [this](std::int64_t v) { SetTop(static_cast<int>(v)); });
    // A docked control keeps the size it was given, not one a small parent left it when the layout was saved.
    AList.Integer(
        L"Width", [this] { return ExplicitWidth(); },
        [this](std::int64_t v) { SetWidth(static_cast<int>(v)); });
    AList.Integer(
        L"Height", [this] { return ExplicitHeight(); },
        [this](std::int64_t v) { SetHeight(static_cast<int>(v)); });
    AList.Boolean(
        L"Visible", [this] { return Visible(); }, [this](bool v) { SetVisible(v); });
    AList.Boolean(
        L"Enabled", [this] { return Enabled(); }, [this](bool v) { SetEnabled(v); });
    AList.String(
        L"Caption", [this] { return Caption(); }, [this](const std::wstring& v) { SetCaption(v); });
    AList.String(
        L"Hint", [this] { return FHint; }, [this](const std::wstring& v) { SetHint(v); });
}

void TWinControl::PropagateFont(HFONT AFont) {
    // The top-level form itself is skipped (no parent); only the controls under it get the font,
    // without a redraw.
    if (FHandle && FParent) SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(AFont), FALSE);
    for (auto* c : FControls)
        c->PropagateFont(AFont);
}

void TWinControl::InitAfterCreate() {
    // A form does not send itself its own font. Controls take the font of the form they sit on.
    if (TForm* f = Form(); f && f != this)
        SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(f->Font()), FALSE);
    ApplyTheme();
    // Aligned controls are placed by the parent as soon as they exist.
    if (FAlign != TAlign::alNone && FParent) FParent->Realign();
}

} // namespace vantora
