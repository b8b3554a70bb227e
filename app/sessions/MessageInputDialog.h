#pragma once
// The text of a message for a session: the caption names the session, a prompt, one line of text, "OK" and
// "Cancel".
#include <optional>
#include <string>
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/layout/LMForm.h"

namespace vantora {

class Tdlg_kq_SesMsg : public TLMForm {
public:
    Tdlg_kq_SesMsg(TForm* AOwner, const std::wstring& ACaption, const std::wstring& APrompt);
    TLabel lPrompt;
    TEdit eText;
    TPanel pBottom;
    TButton bOK, bCancel;
};

// The text entered, or nothing when the user cancelled.
std::optional<std::wstring> AskMessageText(TForm* AOwner, const std::wstring& ACaption,
                                           const std::wstring& APrompt);

} // namespace vantora
