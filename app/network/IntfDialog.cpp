/*
 * A modal dialog that lists an adapter's detail rows in a property tree, with one OK button that
 * serves as both default and cancel.
 */
#include "app/network/IntfDialog.h"
#include "ui/window/ClientSize.h"

namespace vantora {

Tdlg_kq_Intf::Tdlg_kq_Intf(TForm* AOwner, const TAdapter& AAdapter)
    : TLMForm({.ShortName = L"IntfDialog",
               .Caption = AAdapter.Name,
               .Kind = TFormKind::fkDialog,
               .ClassName = L"Tdlg_kq_Intf"}),
      IntfProps(this, {.Align = TAlign::alClient, .Name = L"IntfProps"}, 160, 260),
      pBottom(this, {.Height = 44, .Align = TAlign::alBottom, .Name = L"pBottom"}),
      bOK(&pBottom, {.Caption = L"OK", .X = 346, .Y = 10, .Width = 80, .Height = 25, .Name = L"bOK"}) {
    // Sets AOwner as the owner window, so the dialog stays above it; this is skipped when either
    // window has no handle.
    if (AOwner && AOwner->Handle() && FHandle)
        SetWindowLongPtrW(FHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(AOwner->Handle()));
    SetClientSize(*this, 440, 420);
    Realign();
    int id = 0;
    // Row ids count up from 0 in the order AdapterDetailRows returns them.
    for (const TAdapterDetailRow& row : AdapterDetailRows(AAdapter))
        IntfProps.AddItem(-1, id++, row.Property, row.Value);
    bOK.ModalResult = mrOk;
    DefaultButton = &bOK;
    // Enter and Escape both close the dialog with mrOk.
    CancelButton = &bOK;
    bOK.SetDefault(true);
    CenterTo(AOwner);
}

void ShowInterfaceDialog(TForm* AOwner, const TAdapter& AAdapter) {
    Tdlg_kq_Intf dlg(AOwner, AAdapter);
    dlg.ShowModal();
}

} // namespace vantora
