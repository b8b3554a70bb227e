/*
 * Builds the modal yes/no question shown before a service action that also affects its dependants.
 * The question sits in a label, and each dependant's line is a row of a flat, headerless tree
 * list. The warning icon is painted straight onto the form. ShowServiceQuery turns the modal
 * result into a bool.
 */
#include "app/services/ServiceQueryDialog.h"
#include "ui/window/ClientSize.h"

namespace vantora {

Tdlg_kq_SvcQry::Tdlg_kq_SvcQry(TForm* AOwner, const std::wstring& AQuestion, std::vector<std::wstring> ALines)
    : TLMForm({.ShortName = L"SvcQryDialog",
               .Caption = L"Service",
               .Kind = TFormKind::fkDialog,
               .ClassName = L"Qalix.QRN.UI.SvcQryDialog"}),
      lTitle(this, {.Caption = AQuestion, .X = 60, .Y = 12, .Width = 340, .Height = 72, .Name = L"lTitle"}),
      List(this, {.X = 60, .Y = 88, .Width = 340, .Height = 120, .Name = L"List"}),
      pBottom(this, {.Height = 44, .Align = TAlign::alBottom, .Name = L"pBottom"}),
      bYes(&pBottom, {.Caption = L"Yes", .X = 232, .Y = 10, .Width = 80, .Height = 25, .Name = L"bYes"}),
      bNo(&pBottom, {.Caption = L"No", .X = 320, .Y = 10, .Width = 80, .Height = 25, .Name = L"bNo"}),
      FLines(std::move(ALines)) {
    // Setting GWLP_HWNDPARENT makes AOwner the owner window, so the question stays above it.
    if (AOwner && AOwner->Handle() && FHandle)
        SetWindowLongPtrW(FHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(AOwner->Handle()));
    SetClientSize(*this, 412, 262);
    Realign();
    List.SetShowHeader(false);
    List.ShowButtons = List.ShowTreeLines = false;
    List.AddColumn(L"", 320);
    List.OnGetText = [this](int ANode, int) {
        const std::uint32_t i = List.Nodes().Value(ANode);
        return i < FLines.size() ? FLines[i] : std::wstring();
    };
    List.BeginRebuild();
    // Each row's node value is its index into FLines, which the text callback reads back; an index
    // past the end shows nothing.
    for (std::uint32_t i = 0; i < FLines.size(); ++i)
        List.AddNode(kNoNode, i);
    List.EndRebuild();
    bYes.ModalResult = mrYes;
    bNo.ModalResult = mrNo;
    DefaultButton = &bYes;
    CancelButton = &bNo;
    bYes.SetDefault(true);
    CenterTo(AOwner);
}

// Draws the 32-unit icon, scaled with Scale, in the left margin at 14,14, left of the question's X
// of 60.
void Tdlg_kq_SvcQry::Paint(HDC ADC, const RECT&) {
    const int size = Scale(32);
    DrawIconEx(ADC, Scale(14), Scale(14), LoadIconW(nullptr, IDI_WARNING), size, size, 0, nullptr, DI_NORMAL);
}

bool ShowServiceQuery(TForm* AOwner, const std::wstring& AQuestion, const std::vector<std::wstring>& ALines) {
    Tdlg_kq_SvcQry dlg(AOwner, AQuestion, ALines);
    // Any result other than mrYes, including No's mrNo, gives false.
    return dlg.ShowModal() == mrYes;
}

} // namespace vantora
