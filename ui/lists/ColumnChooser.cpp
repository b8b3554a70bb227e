/*
 * Builds and runs the "Select columns" dialog. The constructor fills a check list from a
 * tree-list's columns, in index order, with each item checked when its column is visible.
 * ShowColumnChooser shows the dialog modally and, on OK, copies each check back to the column of
 * the same index inside one BeginUpdate/EndUpdate pair.
 */
#include "ui/lists/ColumnChooser.h"
#include <memory>

namespace vantora {

TdlgVTCols::TdlgVTCols(TTreeList& AList)
    : TForm({.ShortName = L"VTColsDialog",
             .Caption = L"Select columns",
             .Width = 276,
             .Height = 456,
             .Kind = TFormKind::fkDialog,
             .ClassName = L"TdlgVTCols"}),
      clb(this, {.Align = TAlign::alClient, .Name = L"clb"}),
      FButtons(this, {.Height = 40, .Align = TAlign::alBottom}),
      FOk(&FButtons, {.Caption = L"OK", .X = 110, .Y = 8, .Width = 75, .Height = 25}),
      FCancel(&FButtons, {.Caption = L"Cancel", .X = 192, .Y = 8, .Width = 75, .Height = 25}) {
    // Sizeable, with the client area of the design.
    SetWindowLongPtrW(FHandle, GWL_STYLE, GetWindowLongPtrW(FHandle, GWL_STYLE) | WS_THICKFRAME);
    // The window is resized after WS_THICKFRAME is added so that the scaled 276 by 456 design size
    // stays the client area; AdjustWindowRectEx turns it into the outer size for the styles now
    // set.
    RECT rc{0, 0, Scale(276), Scale(456)};
    AdjustWindowRectEx(&rc, static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_EXSTYLE)));
    SetWindowPos(FHandle, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    for (int i = 0; i < AList.ColumnCount(); ++i)
        clb.AddItem(AList.Column(i).Caption, AList.ColumnVisible(i));
    FOk.ModalResult = mrOk;
    FOk.SetDefault(true);
    FCancel.ModalResult = mrCancel;
    DefaultButton = &FOk;
    CancelButton = &FCancel;
}

bool ShowColumnChooser(TForm* AOwner, TTreeList& AList) {
    std::unique_ptr<TdlgVTCols, TWindowDestroyer> dlg(new TdlgVTCols(AList));
    dlg->CenterTo(AOwner);
    dlg->clb.SetItemIndex(0);
    if (dlg->ShowModal() != mrOk) return false;
    AList.BeginUpdate();
    // The loop stops at the shorter of the column count and the item count, so neither index can
    // run past the other's end.
    for (int i = 0; i < AList.ColumnCount() && i < dlg->clb.Count(); ++i)
        AList.SetColumnVisible(i, dlg->clb.Checked(i));
    AList.EndUpdate();
    return true;
}

} // namespace vantora
