/*
 * Builds and runs the modal dialog that asks for one line of message text. The constructor lays
 * out a prompt, an edit box and an OK/Cancel panel. AskMessageText shows the dialog modally and
 * returns the edit box's text only when it closes with mrOk.
 */
#include "app/sessions/MessageInputDialog.h"
#include "ui/window/ClientSize.h"

namespace vantora {

Tdlg_kq_SesMsg::Tdlg_kq_SesMsg(TForm* AOwner, const std::wstring& ACaption, const std::wstring& APrompt)
    : TLMForm({.ShortName = L"SesMsgDialog",
               .Caption = ACaption,
               .Kind = TFormKind::fkDialog,
               .ClassName = L"Qalix.QRN.UI.SesMsgDialog"}),
      lPrompt(this, {.Caption = APrompt, .X = 12, .Y = 12, .Width = 336, .Height = 18, .Name = L"lPrompt"}),
      eText(this, {.X = 12, .Y = 34, .Width = 336, .Height = 22, .Name = L"eText"}, ES_AUTOHSCROLL),
      pBottom(this, {.Height = 44, .Align = TAlign::alBottom, .Name = L"pBottom"}),
      bOK(&pBottom, {.Caption = L"OK", .X = 180, .Y = 10, .Width = 80, .Height = 25, .Name = L"bOK"}),
      bCancel(&pBottom,
              {.Caption = L"Cancel", .X = 268, .Y = 10, .Width = 80, .Height = 25, .Name = L"bCancel"}) {
    // The dialog is owned by AOwner only when both windows have handles, so it stays above that
    // window; with no owner it is left unowned.
    if (AOwner && AOwner->Handle() && FHandle)
        SetWindowLongPtrW(FHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(AOwner->Handle()));
    // A client area of 360 by 110 fits the 336-wide controls with 12-pixel margins on each side
    // (12+336+12), and leaves 10 pixels between the edit's bottom at 56 and the 44-high bottom
    // panel at 66.
    SetClientSize(*this, 360, 110);
    Realign();
    bOK.ModalResult = mrOk;
    bCancel.ModalResult = mrCancel;
    DefaultButton = &bOK;
    CancelButton = &bCancel;
    bOK.SetDefault(true);
    CenterTo(AOwner);
}

std::optional<std::wstring> AskMessageText(TForm* AOwner, const std::wstring& ACaption,
                                           const std::wstring& APrompt) {
    Tdlg_kq_SesMsg dlg(AOwner, ACaption, APrompt);
    dlg.eText.SetFocus();
    // Any result other than mrOk gives nothing; OK with an empty edit box still returns an empty
    // string.
    if (dlg.ShowModal() != mrOk) return std::nullopt;
    return dlg.eText.Text();
}

} // namespace vantora
