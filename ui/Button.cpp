/*
 * Wraps the native BUTTON control as push buttons and check boxes that can be bound to a TAction.
 * A BN_CLICKED notification reaches HandleCommand, which calls Click. Click runs the action or
 * OnClick, then hands a nonzero ModalResult to the owning form. While a button is linked, the
 * action pushes its state through ActionChanged, and ActionFreed drops the link if the action dies
 * first.
 */
#include "ui/Button.h"
#include "ui/Form.h"

namespace vantora {

TButton::TButton(TWinControl* AParent, const TControlArgs& AArgs)
    : TButton(AParent, AArgs, BS_PUSHBUTTON | WS_TABSTOP) {}

TButton::TButton(TWinControl* AParent, const TControlArgs& AArgs, DWORD AStyle)
    : TNativeControl(AParent, {L"BUTTON", AStyle | WS_VISIBLE, 0, AArgs.Caption, AArgs.X, AArgs.Y,
                               AArgs.Width, AArgs.Height}) {
    SetName(AArgs.Name);
    // Alignment is applied only when one was asked for.
    if (AArgs.Align != TAlign::alNone) SetAlign(AArgs.Align);
}

TButton::~TButton() {
    // Unlinking here keeps the action from later calling ActionFreed on a destroyed button.
    if (FAction) FAction->RemoveClient(this);
}

void TButton::Click() {
    // A linked action takes precedence and OnClick is ignored; Execute itself does nothing when
    // the action is disabled.
    if (FAction)
        FAction->Execute();
    else if (OnClick) {
        // A copy, so the handler may replace or clear OnClick while it runs.
        auto run = OnClick;
        run();
    }
    // This runs whether or not the action ran, so a disabled action still closes a modal form.
    if (ModalResult != 0)
        if (TForm* f = Form()) f->SetModalResult(ModalResult);
}

bool TButton::HandleCommand(WORD ACode) {
    // Other notification codes return false and are left to the caller.
    if (ACode != BN_CLICKED) return false;
    Click();
    return true;
}

void TButton::SetAction(TAction* AAction) {
    // Passing the current action again unlinks and relinks it; nullptr only unlinks.
    if (FAction) FAction->RemoveClient(this);
    FAction = AAction;
    if (FAction) {
        FAction->AddClient(this);
        ActionChanged(*FAction);
    }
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
    // Without a handle this does nothing; TRUE makes the control redraw.
    if (FHandle) SendMessageW(FHandle, BM_SETSTYLE, ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

TCheckBox::TCheckBox(TWinControl* AParent, const TControlArgs& AArgs)
    : TButton(AParent, AArgs, BS_AUTOCHECKBOX | WS_TABSTOP) {}

bool TCheckBox::Checked() const {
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
    SetChecked(AAction.Checked());
}

} // namespace vantora
