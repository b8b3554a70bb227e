/*
 * A label that first shows a provisional signature line for a file, verifies the file on a
 * one-task pool and then shows the result through the caller's synchronizer. A line marked as a
 * link gets an underlined copy of the label's font, the theme's link colour, a hand cursor and a
 * click that opens signer info. The verifier comes from a process-wide factory when one is set,
 * otherwise from the system.
 */
#include "app/main/SignatureLabel.h"
#include "platform/signature/SignatureVerifier.h"
#include "ui/paint/Theme.h"
#include "ui/window/Form.h"

namespace vantora {

namespace {

// A function-local static, so the factory exists on first use whatever the order of static
// initialisation.
TSignatureLabel::TVerifierFactory& VerifierFactory() {
    static TSignatureLabel::TVerifierFactory factory;
    return factory;
}

} // namespace

TSignatureLabel::TSignatureLabel(TWinControl* AParent, const TControlArgs& AArgs) : TLabel(AParent, AArgs) {
    OnClick = [this] {
        // A click does nothing unless the shown line is a link; without a form, signer info gets
        // no owner window.
        if (FLine.Link) ShowSignerInfo(Form() ? Form()->Handle() : nullptr, FPath);
    };
}

TSignatureLabel::~TSignatureLabel() = default;

void TSignatureLabel::SetVerifierFactory(TVerifierFactory AFactory) {
    VerifierFactory() = std::move(AFactory);
}

void TSignatureLabel::Check(const std::wstring& APath, const std::wstring& ACompany, ISynchronizer* ASync) {
    FPath = APath;
    // Checked stays false, and the line without a check result stays shown, until the task's
    // result arrives.
    FChecked = false;
    Show(SignatureLine({}, ACompany));
    std::shared_ptr<ISignatureVerifier> verifier =
        VerifierFactory() ? VerifierFactory()() : CreateSystemSignatureVerifier();
    // The label outlives its pool's tasks: the pool waits for them when the label goes.
    FPool.Run(
        L"SignatureCheck", std::shared_ptr<ISynchronizer>(ASync, [](ISynchronizer*) {}),
        [verifier, APath](std::stop_token) { return verifier->Verify(APath); },
        [this, ACompany](TSignatureCheck ACheck) {
            Show(SignatureLine(ACheck, ACompany));
            FChecked = true;
        });
}

void TSignatureLabel::Show(TSignatureLine ALine) {
    FLine = std::move(ALine);
    // The underlined font is built once, on the first link line, from the label's current font; if
    // that font cannot be read, the link keeps the plain font.
    if (FLine.Link && !FUnderlined) {
        LOGFONTW lf{};
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
        if (font && GetObjectW(font, sizeof lf, &lf)) {
            lf.lfUnderline = TRUE;
            FUnderlined.Reset(CreateFontIndirectW(&lf));
        }
    }
    if (FLine.Link && FUnderlined)
        SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FUnderlined.Get()), FALSE);
    SetCaption(FLine.Text);
}

HBRUSH TSignatureLabel::HandleCtlColor(HDC ADC) {
    HBRUSH brush = TLabel::HandleCtlColor(ADC);
    if (FLine.Link) SetTextColor(ADC, TTheme::Instance().Palette().Link);
    return brush;
}

LRESULT TSignatureLabel::SubclassProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    // Returning TRUE stops default processing, so the hand cursor is not reset.
    if (AMsg == WM_SETCURSOR && FLine.Link) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    return TLabel::SubclassProc(AMsg, AWParam, ALParam);
}

} // namespace vantora
