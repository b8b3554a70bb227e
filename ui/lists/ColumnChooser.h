#pragma once
// The column chooser "Select columns": a check list of a tree-list's columns; OK shows the checked ones and
// hides the others.
#include "ui/controls/Button.h"
#include "ui/controls/CheckListBox.h"
#include "ui/window/Form.h"
#include "ui/controls/Panel.h"
#include "ui/lists/TreeList.h"

namespace vantora {

class TdlgVTCols : public TForm {
public:
    explicit TdlgVTCols(TTreeList& AList);
    // One item per column of the list, in column index order.
    TCheckListBox clb;
    TPanel FButtons;
    TButton FOk;
    TButton FCancel;
};

// Lists AList's columns checked when visible; on "OK" makes each one visible or hidden as checked and
// returns true; otherwise changes nothing and returns false. The dialog is freed before returning.
bool ShowColumnChooser(TForm* AOwner, TTreeList& AList);

} // namespace vantora
