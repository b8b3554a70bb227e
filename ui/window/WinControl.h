#pragma once
// The common base of every window and control of the toolkit: one HWND bound to one C++ object, a place in
// the object tree (for docking, DPI scaling, theming and layout sections), and the notifications that the
// parent reflects back to the control that sent them.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "core/controls/DockLayout.h"
#include "ui/layout/Persistent.h"

namespace vantora {

class TPopupMenu;
class TForm;

// What every control is created from: design pixels at 96 DPI (scaled to the parent's DPI), an alignment
// in the parent's docking layout, and the name layouts use.
struct TControlArgs {
    std::wstring Caption;
    int X = 0, Y = 0, Width = 75, Height = 23;
    TAlign Align = TAlign::alNone;
    std::wstring Name;
};

class TWinControl : public IPersistent {
public:
    TWinControl(const TWinControl&) = delete;
    TWinControl& operator=(const TWinControl&) = delete;
    virtual ~TWinControl();

    HWND Handle() const noexcept { return FHandle; }
    bool HandleAllocated() const noexcept { return FHandle != nullptr; }
    // The object bound to a window of ours, or nullptr.
    static TWinControl* FromHandle(HWND AWnd) noexcept;

    // The name under which layouts store the control ("ProcTree", "pc").
    const std::wstring& Name() const noexcept { return FName; }
    void SetName(std::wstring AName) { FName = std::move(AName); }
    TWinControl* Parent() const noexcept { return FParent; }
    const std::vector<TWinControl*>& Controls() const noexcept { return FControls; }
    // The top-level form the control sits on (itself for a form), or nullptr.
    TForm* Form() const noexcept;

    // Geometry in the parent's client coordinates (screen coordinates for top-level windows), in pixels.
    TRectI BoundsRect() const;
    int Left() const { return BoundsRect().Left; }
    int Top() const { return BoundsRect().Top; }
    int Width() const { return BoundsRect().Width(); }
    int Height() const { return BoundsRect().Height(); }
    // The size is also what the control asks of its parent's docking layout from then on.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void SetLeft(int v) { SetBounds(v, Top(), ExplicitWidth(), ExplicitHeight()); }
    void SetTop(int v) { SetBounds(Left(), v, ExplicitWidth(), ExplicitHeight()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, ExplicitHeight()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), ExplicitWidth(), v); }
    // The size the program gave a docked control (at creation, by SetBounds, scaled with the DPI): a
    // control docked left or right takes this width, one docked at the top or bottom this height, whatever
    // a smaller parent left it meanwhile. The current size for other controls.
    int ExplicitWidth() const;
    int ExplicitHeight() const;
    TRectI ClientRect() const;

    TAlign Align() const noexcept { return FAlign; }
    void SetAlign(TAlign AAlign);
    bool Visible() const;
    virtual void SetVisible(bool AVisible);
    bool Enabled() const;
    virtual void SetEnabled(bool AEnabled);
    std::wstring Caption() const;
    virtual void SetCaption(const std::wstring& ACaption);
    const std::wstring& Hint() const noexcept { return FHint; }
    void SetHint(std::wstring AHint);
    // The menu that the context-menu key or a right click shows over this control.
    TPopupMenu* PopupMenu = nullptr;
    void SetFocus();

    // Pixels per inch of the window; design sizes are given at 96 and scaled with Scale().
    int Dpi() const noexcept;
    int Scale(int ADesignPixels) const noexcept { return MulDiv(ADesignPixels, Dpi(), 96); }

    // Places the aligned children in the client area (top, bottom, left, right, then client).
    void Realign();
    // Re-reads the theme's colours; the default re-themes a native control and recurses into children.
    virtual void ApplyTheme();
    // Scales own bounds (unless top level) and the children's from AOldDpi to ANewDpi.
    virtual void ScaleForDpi(int AOldDpi, int ANewDpi);

    // What layouts keep of a control: its name, its owner (the nearest form or frame around it) and the
    // properties Left, Top, Width, Height, Visible, Enabled, Caption and Hint, plus those of its kind.
    std::wstring PersistentName() const override { return FName; }
    std::wstring PersistentClassName() const override { return {}; }
    IPersistent* PersistentOwner() const override;
    IPersistent* FindPersistent(std::wstring_view AName) const override;
    void DeclareProperties(TPropertyList& AList) override;
    // Components that are not windows (actions, menu items) which this form or frame owns by name.
    void AddPersistent(IPersistent& AComponent);

    // Reflected notifications: a WM_COMMAND or WM_NOTIFY the parent received from this control, and the
    // WM_CTLCOLOR* colours. Return true (or a brush) when handled.
    virtual bool HandleCommand(WORD /*ACode*/) { return false; }
    virtual bool HandleNotify(NMHDR& /*AHeader*/, LRESULT& /*AResult*/) { return false; }
    virtual HBRUSH HandleCtlColor(HDC ADC);

protected:
    explicit TWinControl(TWinControl* AParent);
    void BindHandle(HWND AWnd);
    // Forgets the window (it is being destroyed) and tells the children's objects nothing: they get their own
    // WM_NCDESTROY.
    void UnbindHandle();
    // Destroys the window now, while the object is still whole.
    void DestroyHandle();
    // Relays a mouse message to the form's hint window when the control has a hint; every window procedure
    // of the toolkit calls it first.
    void RelayMouseToHint(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
    // Sends the form's font to the control and its children.
    void PropagateFont(HFONT AFont);
    // Called once the window exists: parent font, theme, visibility.
    void InitAfterCreate();

    HWND FHandle = nullptr;
    TWinControl* FParent = nullptr;
    std::vector<TWinControl*> FControls;
    std::vector<IPersistent*> FComponents;
    std::wstring FName;
    std::wstring FHint;
    TAlign FAlign = TAlign::alNone;
    // See ExplicitWidth; -1 until the control is first laid out or sized.
    int FExplicitWidth = -1, FExplicitHeight = -1;
    // Colours of the control itself; CLR_INVALID means the theme's panel colours.
    COLORREF FColor = CLR_INVALID;
    COLORREF FFontColor = CLR_INVALID;

    friend class TForm;
};

} // namespace vantora
