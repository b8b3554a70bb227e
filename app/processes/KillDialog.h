#pragma once
// The dialog that confirms the termination of a process and collects its two options.
#include <string>
#include "platform/base/UniqueHandle.h"
#include "ui/controls/Button.h"
#include "ui/layout/LMForm.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"

namespace vantora {

class Tdlg_kq_Kill : public TLMForm {
public:
    // AProcessText goes into lProcess; the tree option shows only for AChildCount > 0.
    Tdlg_kq_Kill(TForm* AOwner, const std::wstring& AProcessText, int AChildCount);

    TLabel lProcess;
    TLabel Label1;
    TCheckBox cbxKill;
    TCheckBox cbxTree;
    TPanel pBottom;
    TButton bYes;
    TButton bNo;

protected:
    void Paint(HDC ADC, const RECT& AUpdate) override;
    void DpiChanged(int AOldDpi, int ANewDpi) override;

private:
    void MakeFonts();
    TFont FBold;
    TIcon FWarning;
};

struct TKillChoice {
    bool Confirmed = false;
    // "Aggressive kill": do not wait for the process to end.
    bool Aggressive = false;
    // Terminate the child processes first; false whenever the option was hidden.
    bool Tree = false;
};

// Shows the dialog modally over AOwner (the callers pass "%s (%d)" with the process name and PID).
TKillChoice ShowKillDialog(TForm* AOwner, const std::wstring& AProcessText, int AChildCount);

} // namespace vantora
