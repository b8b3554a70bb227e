/*
 * TButton wraps the system BUTTON class. BN_CLICKED reaches HandleCommand, which calls Click;
 * Click runs the linked action or OnClick and then hands ModalResult to the form. An action linked
 * through SetAction pushes its caption, enabled, visible and hint state in through ActionChanged
 * and drops the link through ActionFreed, and the destructor unregisters the button from it.
 * TCheckBox reuses all of this with an auto check box style and keeps its check mark in step with
 * the action's Checked state.
 */
#include "ui/controls/Button.h"
#include <commctrl.h>
#include "ui/window/Form.h"
#include "ui/paint/Theme.h"

namespace vantora {

// A plain push button that takes part in the tab order.
TButton::TButton(TWinControl* AParent, const TControlArgs& AArgs)
    : TButton(AParent, AArgs, BS_PUSHBUTTON | WS_TABSTOP) {}

TButton::TButton(TWinControl* AParent, const TControlArgs& AArgs, DWORD AStyle)
    : TNativeControl(AParent, {L"BUTTON", AStyle | WS_VISIBLE, 0, AArgs.Caption, AArgs.X, AArgs.Y,
                               AArgs.Width, AArgs.Height}) {
    SetName(AArgs.Name);
    if (AArgs.Align != TAlign::alNone) SetAlign(AArgs.Align);
}

TButton::~TButton() {
    // Unregisters so the action never calls back into a destroyed button.
    if (FAction) FAction->RemoveClient(this);
}

void TButton::Click() {
    if (FAction)
        FAction->Execute();
    else if (OnClick) {
        // The handler is copied before it runs, so it stays alive even when it reassigns or clears
        // this button's OnClick.
        auto run = OnClick;
        run();
    }
    // Set after the action or handler has run; a button that is on no form sets nothing.
    if (ModalResult != 0)
        if (TForm* f = Form()) f->SetModalResult(ModalResult);
}

bool TButton::HandleCommand(WORD ACode) {
    if (ACode != BN_CLICKED) return false;
    Click();
    return true;
}

bool TButton::HandleNotify(NMHDR& AHeader, LRESULT& AResult) {
    const auto& p = TTheme::Instance().Palette();
    // -1 when there is no window; it matches neither push style, so the notification falls through
    // to the system's drawing.
    const LONG_PTR kind = FHandle ? (GetWindowLongPtrW(FHandle, GWL_STYLE) & BS_TYPEMASK) : -1;
    if (AHeader.code != NM_CUSTOMDRAW || !p.Dark || (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON))
        return false;
    auto& cd = reinterpret_cast<NMCUSTOMDRAW&>(AHeader);
    // Only the pre-paint stage is handled; returning CDRF_SKIPDEFAULT there stops the control from
    // painting itself in this cycle.
    if (cd.dwDrawStage != CDDS_PREPAINT) return false;
    auto& theme = TTheme::Instance();
    RECT r = cd.rc;
    const bool pressed = cd.uItemState & CDIS_SELECTED;
    const bool hot = cd.uItemState & CDIS_HOT;
    const bool isDefault = Form() && Form()->DefaultButton == this;
    // Pressed wins over hot, so a button that is pressed while hovered gets the selection colour.
    COLORREF face = pressed ? p.Selection : hot ? RGB(0x4A, 0x4A, 0x4A) : p.ButtonFace;
    FillRect(cd.hdc, &r, theme.Brush(face));
    // The border takes the selection colour for the form's default button or while the button has
    // the focus.
    FrameRect(cd.hdc, &r, theme.Brush(isDefault || (cd.uItemState & CDIS_FOCUS) ? p.Selection : p.Border));
    const std::wstring text = Caption();
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(FHandle, WM_GETFONT, 0, 0));
    // Falls back to the stock GUI font when the control has no font set.
    TSelectGuard sel(cd.hdc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(cd.hdc, TRANSPARENT);
    SetTextColor(cd.hdc, (cd.uItemState & CDIS_DISABLED) ? p.DisabledText : p.ButtonText);
    DrawTextW(cd.hdc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    AResult = CDRF_SKIPDEFAULT;
    return true;
}

void TButton::ActionChanged(TAction& AAction) {
    SetCaption(AAction.Caption());
    SetEnabled(AAction.Enabled());
    SetVisible(AAction.Visible());
    if (AAction.Hint() != Hint()) SetHint(AAction.Hint());
}

void TButton::ActionFreed(TAction&) {
    FAction = nullptr;
}

void TButton::SetDefault(bool ADefault) {
    // BM_SETSTYLE with TRUE redraws the button at once; without a window nothing is stored.
    if (FHandle) SendMessageW(FHandle, BM_SETSTYLE, ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

TCheckBox::TCheckBox(TWinControl* AParent, const TControlArgs& AArgs)
    : TButton(AParent, AArgs, BS_AUTOCHECKBOX | WS_TABSTOP) {}

bool TCheckBox::Checked() const {
    // The indeterminate state and a missing window both read as unchecked.
    return FHandle && SendMessageW(FHandle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool AChecked) {
    if (FHandle) SendMessageW(FHandle, BM_SETCHECK, AChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::Click() {
    TButton::Click();
    // The box toggled itself; an action decides what it really shows.
    if (FAction) SetChecked(FAction->Checked());
}

void TCheckBox::ActionChanged(TAction& AAction) {
    TButton::ActionChanged(AAction);
    // The base copies caption, enabled, visible and hint; the check mark follows here.
    SetChecked(AAction.Checked());
}

void TCheckBox::DeclareProperties(TPropertyList& AList) {
    TButton::DeclareProperties(AList);
    AList.Boolean(
        L"Checked", [this] { return Checked(); }, [this](bool v) { SetChecked(v); });
}

} // namespace vantora
