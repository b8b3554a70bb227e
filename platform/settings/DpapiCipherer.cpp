/*
 * Protects settings text with the Windows data protection functions, bound from crypt32.dll on
 * first use, and stores the result as a prefix followed by hex. The optional key is passed as
 * extra entropy and must match between encryption and decryption. Text without the prefix is
 * handed to FLegacy for decryption.
 */
#include "platform/settings/DpapiCipherer.h"
#include "platform/base/SystemLibrary.h"
#include "platform/text/SystemAnsiCodePage.h"
#include <windows.h>
#include <wincrypt.h>
#include <memory>

namespace vantora {

namespace {

struct TLocalFree {
    void operator()(BYTE* p) const noexcept { ::LocalFree(p); }
};
using TLocalBytes = std::unique_ptr<BYTE, TLocalFree>;

DATA_BLOB BlobOf(const void* data, std::size_t size) {
    // DATA_BLOB holds a non-const pointer, while the input and entropy blobs built here are only
    // passed as input.
    return DATA_BLOB{static_cast<DWORD>(size), static_cast<BYTE*>(const_cast<void*>(data))};
}

// The protection functions are bound on first use: most runs never read or write a protected value, and
// their library brings a chain of others with it.
template <typename Fn> Fn CryptFunction(const char* AName) {
    return BindSystemFunction<Fn>(L"crypt32.dll", AName);
}

} // namespace

TDpapiCipherer::TDpapiCipherer() : FLegacy(std::make_shared<TSystemAnsiCodePage>()) {}

std::wstring TDpapiCipherer::EncryptText(std::wstring_view text, std::wstring_view key) {
    // Empty text stays empty and is never protected.
    if (text.empty()) return {};
    DATA_BLOB in = BlobOf(text.data(), text.size() * sizeof(wchar_t));
    // An empty key passes no entropy at all, so a value protected without a key decrypts only
    // without one.
    DATA_BLOB entropy = BlobOf(key.data(), key.size() * sizeof(wchar_t));
    DATA_BLOB out{};
    static const auto protect = CryptFunction<decltype(&CryptProtectData)>("CryptProtectData");
    if (!protect || !protect(&in, nullptr, key.empty() ? nullptr : &entropy, nullptr, nullptr,
                             CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {};
    // Takes ownership of the system-allocated output so LocalFree runs on return, after the hex
    // text has been built.
    const TLocalBytes owned(out.pbData);
    return std::wstring(KPrefix) +
           TLayoutManagerCipherer::StringToHex({reinterpret_cast<const char*>(out.pbData), out.cbData});
}

std::wstring TDpapiCipherer::DecryptText(std::wstring_view text, std::wstring_view key) {
    if (!text.starts_with(KPrefix)) return FLegacy.DecryptText(text, key);
    const std::string blob = TLayoutManagerCipherer::HexToString(text.substr(KPrefix.size()));
    // A hex part that yields no bytes gives empty text without calling the system.
    if (blob.empty()) return {};
    DATA_BLOB in = BlobOf(blob.data(), blob.size());
    DATA_BLOB entropy = BlobOf(key.data(), key.size() * sizeof(wchar_t));
    DATA_BLOB out{};
    static const auto unprotect = CryptFunction<decltype(&CryptUnprotectData)>("CryptUnprotectData");
    if (!unprotect || !unprotect(&in, nullptr, key.empty() ? nullptr : &entropy, nullptr, nullptr,
                                 CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {};
    const TLocalBytes owned(out.pbData);
    // The output bytes are read as UTF-16 characters; an odd trailing byte is dropped.
    std::wstring plain(reinterpret_cast<const wchar_t*>(out.pbData), out.cbData / sizeof(wchar_t));
    ::SecureZeroMemory(out.pbData, out.cbData);
    return plain;
}

} // namespace vantora
