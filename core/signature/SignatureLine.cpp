/*
 * Writes the verified or unverified prefix, then the signer, or ACompany when none is named; a
 * verified check or a named signer makes the line a link.
 */
#include "core/signature/SignatureLine.h"

namespace vantora {

TSignatureLine SignatureLine(const TSignatureCheck& ACheck, std::wstring_view ACompany) {
    TSignatureLine line;
    line.Link = ACheck.Verified || !ACheck.Signer.empty();
    line.Text = ACheck.Verified ? L"(Verified) " : L"(UNVERIFIED) ";
    line.Text += line.Link && !ACheck.Signer.empty() ? std::wstring_view(ACheck.Signer) : ACompany;
    return line;
}

} // namespace vantora
