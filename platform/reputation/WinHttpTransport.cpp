#include "platform/reputation/WinHttpTransport.h"

#include <windows.h>
// After windows.h, which it needs.
#include <winhttp.h>

#include "platform/base/ErrorText.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

namespace {

struct TInternetHandleTraits {
    using handle_type = HINTERNET;
    static handle_type Invalid() noexcept { return nullptr; }
    static bool IsValid(handle_type h) noexcept { return h != nullptr; }
    static void Close(handle_type h) noexcept { ::WinHttpCloseHandle(h); }
};
using TInternetHandle = TUniqueHandle<TInternetHandleTraits>;

THttpResponse Failure(DWORD ACode = ::GetLastError()) {
    THttpResponse response;
    response.Error = ErrorText(ACode, ::GetModuleHandleW(L"winhttp.dll"));
    return response;
}

// Loopback addresses are never sent through a proxy, nor is one looked for: the proxy could not reach them.
bool IsLoopback(const std::wstring& AHost) {
    return AHost == L"127.0.0.1" || AHost == L"localhost" || AHost == L"[::1]" || AHost == L"::1";
}

TInternetHandle OpenSession(bool ALoopback) {
    if (ALoopback)
        return TInternetHandle(::WinHttpOpen(L"Vantora", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                             WINHTTP_NO_PROXY_BYPASS, 0));
    // The system's proxy settings where the system resolves them itself (Windows 8.1 and later); WinHTTP's
    // own configuration elsewhere.
    TInternetHandle session(::WinHttpOpen(L"Vantora", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                          WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session)
        session.Reset(::WinHttpOpen(L"Vantora", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0));
    return session;
}

} // namespace

THttpResponse TWinHttpTransport::Post(std::wstring_view AUrl, std::string_view AContentType,
                                      std::string_view ABody) {
    return Send(L"POST", AUrl, AContentType, ABody, static_cast<std::size_t>(-1));
}

THttpResponse TWinHttpTransport::Get(std::wstring_view AUrl, std::size_t AMaxBytes) {
    return Send(L"GET", AUrl, {}, {}, AMaxBytes);
}

THttpResponse TWinHttpTransport::Send(const wchar_t* AVerb, std::wstring_view AUrl,
                                      std::string_view AContentType, std::string_view ABody,
                                      std::size_t AMaxBytes) {
    const std::wstring url(AUrl);
    URL_COMPONENTS parts{sizeof parts};
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return Failure();
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return Failure(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo ? parts.lpszExtraInfo : L"", parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    const TInternetHandle session = OpenSession(IsLoopback(host));
    if (!session) return Failure();
    if (!::WinHttpSetTimeouts(session.Get(), ResolveTimeout, ConnectTimeout, SendTimeout, ReceiveTimeout))
        return Failure();
    const TInternetHandle connection(::WinHttpConnect(session.Get(), host.c_str(), parts.nPort, 0));
    if (!connection) return Failure();
    const TInternetHandle request(::WinHttpOpenRequest(
        connection.Get(), AVerb, path.c_str(), nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
        parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (!request) return Failure();

    std::wstring headers;
    if (!AContentType.empty()) {
        headers = L"Content-Type: ";
        headers.append(AContentType.begin(), AContentType.end());
        headers += L"\r\n";
    }
    if (ABody.size() > MAXDWORD) return Failure(ERROR_INVALID_PARAMETER);
    const auto length = static_cast<DWORD>(ABody.size());
    if (!::WinHttpSendRequest(
            request.Get(), headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
            static_cast<DWORD>(headers.size()), const_cast<char*>(ABody.data()), length, length, 0) ||
        !::WinHttpReceiveResponse(request.Get(), nullptr))
        return Failure();

    THttpResponse response;
    DWORD status = 0, size = sizeof status;
    if (!::WinHttpQueryHeaders(request.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return Failure();
    for (;;) {
        DWORD available = 0;
        if (!::WinHttpQueryDataAvailable(request.Get(), &available)) return Failure();
        if (!available) break;
        const std::size_t at = response.Body.size();
        if (available > AMaxBytes - at) return Failure(ERROR_INSUFFICIENT_BUFFER);
        response.Body.resize(at + available);
        DWORD read = 0;
        if (!::WinHttpReadData(request.Get(), response.Body.data() + at, available, &read)) return Failure();
        response.Body.resize(at + read);
        if (!read) break;
    }
    response.Connected = true;
    response.Status = status;
    return response;
}

} // namespace vantora
