#pragma once
// Push buttons and check boxes. Bound to an action they show its caption, hint, enabled, visible and
// checked state and run it when clicked.
#include "ui/commands/Action.h"
#include "ui/controls/NativeControl.h"

namespace vantora {

class TButton : public TNativeControl, public IActionClient {
public:
    TButton(TWinControl* AParent, const TControlArgs& AArgs);
    ~TButton() override;

    std::function<void()> OnClick;
    // Clicking sets the form's modal result when not mrNone.
    int ModalResult = 0;

    // Runs the action (or OnClick), then sets the modal result.
    virtual void Click();
    TAction* Action() const noexcept { return FAction; }
    void SetAction(TAction* AAction) { LinkAction(*this, FAction, AAction); }
    // The default button has the heavy border (the form's DefaultButton is clicked by Enter).
    void SetDefault(bool ADefault);

    bool HandleCommand(WORD ACode) override;
    // In the dark theme push buttons are drawn in the palette's colours.
    bool HandleNotify(NMHDR& AHeader, LRESULT& AResult) override;
    void ActionChanged(TAction& AAction) override;
    void ActionFreed(TAction& AAction) override;

protected:
    TButton(TWinControl* AParent, const TControlArgs& AArgs, DWORD AStyle);
    TAction* FAction = nullptr;
};

class TCheckBox : public TButton {
public:
    TCheckBox(TWinControl* AParent, const TControlArgs& AArgs);
    bool Checked() const;
    void SetChecked(bool AChecked);
    void Click() override;
    void ActionChanged(TAction& AAction) override;
    // Adds "Checked".
    void DeclareProperties(TPropertyList& AList) override;
};

} // namespace vantora
