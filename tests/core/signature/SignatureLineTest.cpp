/*
 * Checks the text and link flag built from a signature check and a fallback name. The text is
 * "(Verified) " or "(UNVERIFIED) " followed by the signer, or by the fallback when the signer is
 * empty. In these cases the link is set whenever the check is verified or names a signer.
 */
#include "core/signature/SignatureLine.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// A verifier with answers by path, as the details windows' tests use it.
class TFakeSignatureVerifier : public ISignatureVerifier {
public:
    // Answers by path. Any other path gets an unverified check with no signer.
    TSignatureCheck Verify(const std::wstring& APath) override {
        if (APath == L"signed.exe") return {true, L"Contoso Ltd"};
        if (APath == L"expired.exe") return {false, L"Old Signer"};
        if (APath == L"trusted-nameless.exe") return {true, L""};
        return {};
    }
};

} // namespace

TEST(SignatureLine, TextAndLinkFollowTheCheck) {
    TFakeSignatureVerifier verifier;
    struct TCase {
        const wchar_t* Path;
        const wchar_t* Text;
        bool Link;
    };
    for (const TCase& c : {TCase{L"signed.exe", L"(Verified) Contoso Ltd", true},
                           {L"expired.exe", L"(UNVERIFIED) Old Signer", true},
                           {L"trusted-nameless.exe", L"(Verified) Maker - (c) Maker", true},
                           {L"plain.exe", L"(UNVERIFIED) Maker - (c) Maker", false}}) {
        const TSignatureLine line = SignatureLine(verifier.Verify(c.Path), L"Maker - (c) Maker");
        EXPECT_EQ(line.Text, c.Text) << c.Path;
        EXPECT_EQ(line.Link, c.Link) << c.Path;
    }
    // An empty check with an empty fallback leaves only the prefix.
    EXPECT_EQ(SignatureLine({}, L"").Text, L"(UNVERIFIED) ");
}
