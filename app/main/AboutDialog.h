/*
 * Declares the About dialog, which keeps its own bold title font, and ShowAboutDialog, which runs
 * the dialog modally as a local object and returns when it closes.
 */
#pragma once
// "About...": the program's title, version and copyright.
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/layout/LMForm.h"

namespace vantora {

class Tdlg_kq_About : public TLMForm {
public:
    explicit Tdlg_kq_About(TForm* AOwner);
    TLabel lTitle, lVersion, lCopyright;
    TPanel pBottom;
    TButton bOK;

protected:
    void Paint(HDC ADC, const RECT& AUpdate) override;
    void DpiChanged(int AOldDpi, int ANewDpi) override;

private:
    void MakeFonts();
    TFont FTitleFont;
};

void ShowAboutDialog(TForm* AOwner);

} // namespace vantora
