/*
 * Sends HTTP GET and POST requests through WinHTTP, loaded and bound on the first request. Send
 * splits the URL and opens a session: no proxy for loopback hosts, otherwise the automatic proxy
 * setting, falling back to the default one. It then sets timeouts, connects, opens and sends the
 * request, and reads the status and body up to a byte limit. Each failing step returns a response
 * that carries only error text. Session, connection and request are scoped handles, closed in
 * reverse order when Send returns.
 */
#include "platform/reputation/WinHttpTransport.h"

#include <windows.h>
// After windows.h, which it needs.
#include <winhttp.h>

#include "core/network/NetworkAddress.h"
#include "platform/base/ErrorText.h"
#include "platform/base/SystemLibrary.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

namespace {

// The HTTP library, bound on the first request: a run that never asks for a report never loads it (nor the
// libraries it brings along). One member per function: FUNCTION is bound to WinHttpFUNCTION.
#define VANTORA_WINHTTP(FUNCTION)                                                                            \
    decltype(&::WinHttp##FUNCTION) FUNCTION = reinterpret_cast<decltype(&::WinHttp##FUNCTION)>(              \
        reinterpret_cast<void*>(::GetProcAddress(FModule, "WinHttp" #FUNCTION)))

struct TWinHttp {
    // Declared first, so the library is loaded before the members below, whose initialisers look
    // functions up in FModule.
    HMODULE FModule = SystemLibrary(L"winhttp.dll");
    VANTORA_WINHTTP(CloseHandle);
    VANTORA_WINHTTP(Connect);
    VANTORA_WINHTTP(CrackUrl);
    VANTORA_WINHTTP(Open);
    VANTORA_WINHTTP(OpenRequest);
    VANTORA_WINHTTP(QueryDataAvailable);
    VANTORA_WINHTTP(QueryHeaders);
    VANTORA_WINHTTP(ReadData);
    VANTORA_WINHTTP(ReceiveResponse);
    VANTORA_WINHTTP(SendRequest);
    VANTORA_WINHTTP(SetTimeouts);

    bool Complete() const noexcept {
        return FModule && CloseHandle && Connect && CrackUrl && Open && OpenRequest && QueryDataAvailable &&
               QueryHeaders && ReadData && ReceiveResponse && SendRequest && SetTimeouts;
    }
};
#undef VANTORA_WINHTTP

// Null when the library or one of its functions is missing.
const TWinHttp* WinHttp() {
    // Constructed once on the first call. Completeness is checked on every call, so a partial
    // binding is never handed out.
    static const TWinHttp api;
    return api.Complete() ? &api : nullptr;
}

struct TInternetHandleTraits {
    using handle_type = HINTERNET;
    static handle_type Invalid() noexcept { return nullptr; }
    static bool IsValid(handle_type h) noexcept { return h != nullptr; }
    // Handles exist only after WinHttp() returned the complete table, so the pointer called
    // through here is not null.
    static void Close(handle_type h) noexcept { WinHttp()->CloseHandle(h); } // only handles it opened
};
using TInternetHandle = TUniqueHandle<TInternetHandleTraits>;

// The default argument is evaluated at each call, so Failure must be called right after the
// failing call, before anything else changes the last error. The message is looked up in
// winhttp.dll as well.
THttpResponse Failure(DWORD ACode = ::GetLastError()) {
    THttpResponse response;
    response.Error = ErrorText(ACode, ::GetModuleHandleW(L"winhttp.dll"));
    return response;
}

TInternetHandle OpenSession(const TWinHttp& AApi, bool ALoopback) {
    // A loopback host is reached directly and never through a proxy.
    if (ALoopback)
        return TInternetHandle(AApi.Open(L"Vantora", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                         WINHTTP_NO_PROXY_BYPASS, 0));
    // The system's proxy settings where the system resolves them itself (Windows 8.1 and later); WinHTTP's
    // own configuration elsewhere.
    TInternetHandle session(AApi.Open(L"Vantora", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                      WINHTTP_NO_PROXY_BYPASS, 0));
    // The automatic setting is refused where the system cannot resolve proxies itself, so the
    // default setting is tried next.
    if (!session)
        session.Reset(AApi.Open(L"Vantora", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, 0));
    return session;
}

} // namespace

THttpResponse TWinHttpTransport::Post(std::wstring_view AUrl, std::string_view AContentType,
                                      std::string_view ABody) {
    // The largest size_t stands for no limit on the response body.
    return Send(L"POST", AUrl, AContentType, ABody, static_cast<std::size_t>(-1));
}

THttpResponse TWinHttpTransport::Get(std::wstring_view AUrl, std::size_t AMaxBytes) {
    return Send(L"GET", AUrl, {}, {}, AMaxBytes);
}

THttpResponse TWinHttpTransport::Send(const wchar_t* AVerb, std::wstring_view AUrl,
                                      std::string_view AContentType, std::string_view ABody,
                                      std::size_t AMaxBytes) {
    const TWinHttp* api = WinHttp();
    if (!api) return Failure(ERROR_PROC_NOT_FOUND);
    const std::wstring url(AUrl);
    URL_COMPONENTS parts{sizeof parts};
    // Lengths of -1 make CrackUrl return pointers into url rather than copies, so url must outlive
    // parts.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!api->CrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return Failure();
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return Failure(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo ? parts.lpszExtraInfo : L"", parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    const TInternetHandle session = OpenSession(*api, IsLoopbackHost(host));
    if (!session) return Failure();
    if (!api->SetTimeouts(session.Get(), FResolve, FConnect, FSend, FReceive)) return Failure();
    const TInternetHandle connection(api->Connect(session.Get(), host.c_str(), parts.nPort, 0));
    if (!connection) return Failure();
    const TInternetHandle request(api->OpenRequest(
        connection.Get(), AVerb, path.c_str(), nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
        parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (!request) return Failure();

    std::wstring headers;
    if (!AContentType.empty()) {
        headers = L"Content-Type: ";
        headers.append(AContentType.begin(), AContentType.end());
        headers += L"\r\n";
    }
    // The body length must fit the DWORD the send call takes.
    if (ABody.size() > MAXDWORD) return Failure(ERROR_INVALID_PARAMETER);
    const auto length = static_cast<DWORD>(ABody.size());
    // The whole body goes in this one call, with its length given as both the optional and the
    // total length.
    if (!api->SendRequest(request.Get(), headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                          static_cast<DWORD>(headers.size()), const_cast<char*>(ABody.data()), length, length,
                          0) ||
        !api->ReceiveResponse(request.Get(), nullptr))
        return Failure();

    THttpResponse response;
    DWORD status = 0, size = sizeof status;
    // The status is read as a number, not as text.
    if (!api->QueryHeaders(request.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return Failure();
    for (;;) {
        DWORD available = 0;
        if (!api->QueryDataAvailable(request.Get(), &available)) return Failure();
        if (!available) break;
        const std::size_t at = response.Body.size();
        // Written as a subtraction so the check cannot overflow: at never exceeds AMaxBytes. For
        // example, with a limit of 1000, 900 bytes held and 200 available, the read fails and the
        // body is dropped.
        if (available > AMaxBytes - at) return Failure(ERROR_INSUFFICIENT_BUFFER);
        response.Body.resize(at + available);
        DWORD read = 0;
        if (!api->ReadData(request.Get(), response.Body.data() + at, available, &read)) return Failure();
        // The body shrinks back to what actually arrived, which may be less than was announced.
        response.Body.resize(at + read);
        if (!read) break;
    }
    // Connected is set only after the status and the whole body were read.
    response.Connected = true;
    response.Status = status;
    return response;
}

} // namespace vantora
