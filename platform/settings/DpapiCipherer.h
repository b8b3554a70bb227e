#pragma once
// The program's cipherer for keyed settings values: the system's data protection for the current user
// (CryptProtectData), with the value's key as additional entropy. A copy of the settings file is of no use
// on another account or machine, and the program itself holds no secret that would unlock it.
//
// Stored text: "DPAPI:" followed by the protected blob in uppercase hexadecimal. Text without that mark is
// the old XOR form and is read through the old cipher once; the next save stores it protected.
#include "core/settings/LayoutManagerCipherer.h"

namespace vantora {

class TDpapiCipherer final : public ILayoutManagerCipherer {
public:
    static constexpr std::wstring_view KPrefix = L"DPAPI:";

    TDpapiCipherer();

    // Empty text stays empty; an empty result also when the system refuses to protect the text (it is then
    // not stored rather than stored in clear).
    std::wstring EncryptText(std::wstring_view text, std::wstring_view key) override;
    // Empty text when the blob cannot be unprotected (another user, another machine, a changed key, damage).
    std::wstring DecryptText(std::wstring_view text, std::wstring_view key) override;

private:
    TLayoutManagerCipherer FLegacy;
};

} // namespace vantora
