#pragma once
// The signature line of a file, shown under a name in the detail windows: "(Verified) " or "(UNVERIFIED) "
// and the signer (or the company of the version resource), from a check of the file's embedded signature.
// The check itself is the platform's, behind ISignatureVerifier, so that the text rules can be tested with
// a verifier of the test's own.
#include <string>
#include <string_view>

namespace vantora {

// What a check of a file's embedded signature found.
struct TSignatureCheck {
    // The signature is present and the system trusts it.
    bool Verified = false;
    // The signer's name, when the signature names one (also when it is not trusted); empty otherwise.
    std::wstring Signer;
};

class ISignatureVerifier {
public:
    virtual ~ISignatureVerifier() = default;
    // Checks the embedded signature of a file; may block on the file and on revocation look-ups, so it is
    // called off the UI thread.
    virtual TSignatureCheck Verify(const std::wstring& APath) = 0;
};

struct TSignatureLine {
    std::wstring Text;
    // The line names a signer: it is drawn as a link and opens the signer's details on a click.
    bool Link = false;
};

// "(Verified) " or, when the check failed but named a signer, "(UNVERIFIED) ", followed by the signer (or
// ACompany when it names none), as a link; a file without a signer reads "(UNVERIFIED) " and ACompany, not
// a link.
TSignatureLine SignatureLine(const TSignatureCheck& ACheck, std::wstring_view ACompany);

} // namespace vantora
