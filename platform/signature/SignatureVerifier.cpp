/*
 * Checks a file's embedded signature through WinTrust and shows the signer dialog from cryptui.
 * Every system function is bound by name at run time, so a missing library or export only makes
 * the check fail or the dialog unavailable. Verify calls WinVerifyTrust once to verify and reads
 * the signer's certificate name from the state that call leaves. It then calls WinVerifyTrust
 * again with the close action. ShowSignerInfo opens the file's embedded message and certificate
 * store and copies the first signer's info into a buffer. It hands all three to the dialog, then
 * closes the message and store.
 */
#include "platform/signature/SignatureVerifier.h"
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>
#include <vector>
#include "platform/base/SystemLibrary.h"

namespace vantora {

namespace {

using TWinVerifyTrust = LONG(WINAPI*)(HWND, GUID*, LPVOID);
using TProvDataFromStateData = CRYPT_PROVIDER_DATA*(WINAPI*)(HANDLE);
using TProvSignerFromChain = CRYPT_PROVIDER_SGNR*(WINAPI*)(CRYPT_PROVIDER_DATA*, DWORD, BOOL, DWORD);

// The signer dialog's argument as cryptui.dll documents it (the SDK headers of the cross compiler lack it).
struct TViewSignerInfo {
    // The structure goes to the dialog by pointer, so its field order and types must keep this
    // layout, with the size first.
    DWORD dwSize;
    HWND hwndParent;
    DWORD dwFlags;
    LPCWSTR szTitle;
    CMSG_SIGNER_INFO* pSignerInfo;
    HCRYPTMSG hMsg;
    LPCSTR pszOID;
    DWORD_PTR dwReserved;
    DWORD cStores;
    HCERTSTORE* rghStores;
    DWORD cPropSheetPages;
    LPCVOID rgPropSheetPages;
};
using TViewSignerInfoFn = BOOL(WINAPI*)(TViewSignerInfo*);

// Asks for the length first. n counts the terminating null, so 1 or less means no name. For
// example, n = 6 gives a 6-character buffer that receives 5 characters and the null, then is cut
// to 5.
std::wstring CertificateName(PCCERT_CONTEXT ACert) {
    // Bound like the trust functions: the certificate library loads with the first signature check.
    static const auto getName =
        BindSystemFunction<decltype(&CertGetNameStringW)>(L"crypt32.dll", "CertGetNameStringW");
    if (!getName) return {};
    const DWORD n = getName(ACert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
    if (n <= 1) return {};
    std::wstring name(n, L'\0');
    getName(ACert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), n);
    name.resize(n - 1);
    return name;
}

class TWinTrustVerifier : public ISignatureVerifier {
public:
    // The statics are bound once, on the first call, and shared by every later check.
    TSignatureCheck Verify(const std::wstring& APath) override {
        static const auto verify = BindSystemFunction<TWinVerifyTrust>(L"wintrust.dll", "WinVerifyTrust");
        static const auto provData =
            BindSystemFunction<TProvDataFromStateData>(L"wintrust.dll", "WTHelperProvDataFromStateData");
        static const auto provSigner =
            BindSystemFunction<TProvSignerFromChain>(L"wintrust.dll", "WTHelperGetProvSignerFromChain");
        TSignatureCheck check;
        // An unbound WinVerifyTrust or an empty path returns the default check, unverified with no
        // signer.
        if (!verify || APath.empty()) return check;
        // Brace-initialising with the size sets the structure's size field and zeroes the rest;
        // the same holds for data below.
        WINTRUST_FILE_INFO file{sizeof file};
        file.pcwszFilePath = APath.c_str();
        WINTRUST_DATA data{sizeof data};
        data.dwUIChoice = WTD_UI_NONE;
        data.fdwRevocationChecks = WTD_REVOKE_NONE;
        data.dwUnionChoice = WTD_CHOICE_FILE;
        data.pFile = &file;
        // The verify action keeps the provider state in hWVTStateData, so the signer can be read
        // afterwards. The close call below releases that state.
        data.dwStateAction = WTD_STATEACTION_VERIFY;
        // Limits URL retrieval to the local cache, so verification does not go to the network.
        data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;
        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        // INVALID_HANDLE_VALUE as the window tells WinVerifyTrust there is no interactive user.
        const LONG status = verify(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
        check.Verified = status == ERROR_SUCCESS;
        // The signer is read whatever the status was, so a signature that fails verification still
        // names its signer. pasCertChain[0] is the signer's own certificate.
        if (data.hWVTStateData && provData && provSigner) {
            if (CRYPT_PROVIDER_DATA* prov = provData(data.hWVTStateData))
                if (CRYPT_PROVIDER_SGNR* signer = provSigner(prov, 0, FALSE, 0))
                    if (signer->csCertChain > 0 && signer->pasCertChain && signer->pasCertChain[0].pCert)
                        check.Signer = CertificateName(signer->pasCertChain[0].pCert);
        }
        // The close runs on every path once verification has been tried, releasing the state the
        // verify call left.
        data.dwStateAction = WTD_STATEACTION_CLOSE;
        verify(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
        return check;
    }
};

} // namespace

std::unique_ptr<ISignatureVerifier> CreateSystemSignatureVerifier() {
    return std::make_unique<TWinTrustVerifier>();
}

// The message functions of the certificate library, bound on first use like the rest of it.
struct TCryptMessages {
    // Each member binds its function from crypt32.dll when the object is built. The static
    // instance in ShowSignerInfo binds them once.
    decltype(&CryptQueryObject) QueryObject = Bind<decltype(&CryptQueryObject)>("CryptQueryObject");
    decltype(&CryptMsgGetParam) MsgGetParam = Bind<decltype(&CryptMsgGetParam)>("CryptMsgGetParam");
    decltype(&CryptMsgClose) MsgClose = Bind<decltype(&CryptMsgClose)>("CryptMsgClose");
    decltype(&CertCloseStore) CloseStore = Bind<decltype(&CertCloseStore)>("CertCloseStore");

    // All four functions are needed, because the message and store opened by QueryObject must be
    // closed again.
    bool Complete() const noexcept { return QueryObject && MsgGetParam && MsgClose && CloseStore; }
    template <typename Fn> static Fn Bind(const char* AName) {
        return BindSystemFunction<Fn>(L"crypt32.dll", AName);
    }
};

bool ShowSignerInfo(HWND AOwner, const std::wstring& APath) {
    static const auto view =
        BindSystemFunction<TViewSignerInfoFn>(L"cryptui.dll", "CryptUIDlgViewSignerInfoW");
    // Built on the first call; if any member failed to bind, every call returns false.
    static const TCryptMessages crypt;
    if (!view || !crypt.Complete()) return false;
    HCERTSTORE store = nullptr;
    HCRYPTMSG msg = nullptr;
    // Only an embedded PKCS #7 signature in binary form is accepted. A file without one fails
    // here, before anything is open that would need closing.
    if (!crypt.QueryObject(CERT_QUERY_OBJECT_FILE, APath.c_str(), CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                           CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr, &store, &msg,
                           nullptr))
        return false;
    bool shown = false;
    DWORD size = 0;
    // A first call with no buffer asks for the size. The second call reads signer 0, the first
    // signer, into a buffer of that size. A size of 0 skips the dialog.
    if (crypt.MsgGetParam(msg, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size) && size) {
        std::vector<BYTE> buffer(size);
        if (crypt.MsgGetParam(msg, CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size)) {
            TViewSignerInfo info{sizeof info};
            info.hwndParent = AOwner;
            info.pSignerInfo = reinterpret_cast<CMSG_SIGNER_INFO*>(buffer.data());
            info.hMsg = msg;
            // Shows the signer in the context of code signing, with the file's own store as the
            // one extra store.
            info.pszOID = szOID_PKIX_KP_CODE_SIGNING;
            info.cStores = 1;
            info.rghStores = &store;
            shown = view(&info) != FALSE;
        }
    }
    // Both are closed on every path after a successful query, whether the dialog appeared or not.
    crypt.MsgClose(msg);
    crypt.CloseStore(store, 0);
    return shown;
}

} // namespace vantora
