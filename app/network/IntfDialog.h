#pragma once
// The interface details dialog: the adapter's facts and every address, server and gateway, in a two-column
// list, with the adapter's name as caption.
#include "core/network/Adapter.h"
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/PropertyTree.h"

namespace vantora {

class Tdlg_kq_Intf : public TLMForm {
public:
    Tdlg_kq_Intf(TForm* AOwner, const TAdapter& AAdapter);

    TPropertyTree IntfProps;
    TPanel pBottom;
    TButton bOK;
};

// Shows the dialog modally over AOwner.
void ShowInterfaceDialog(TForm* AOwner, const TAdapter& AAdapter);

} // namespace vantora
