#pragma once
// The question before a service is stopped or restarted with the services that depend on it: a warning
// icon, the question, one line per dependant, "Yes" and "No".
#include <string>
#include <vector>
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/TreeList.h"

namespace vantora {

class Tdlg_kq_SvcQry : public TLMForm {
public:
    Tdlg_kq_SvcQry(TForm* AOwner, const std::wstring& AQuestion, std::vector<std::wstring> ALines);

    TLabel lTitle;
    TTreeList List;
    TPanel pBottom;
    TButton bYes;
    TButton bNo;

protected:
    void Paint(HDC ADC, const RECT& AUpdate) override;

private:
    std::vector<std::wstring> FLines;
};

// True only when the user answers "Yes".
bool ShowServiceQuery(TForm* AOwner, const std::wstring& AQuestion, const std::vector<std::wstring>& ALines);

} // namespace vantora
