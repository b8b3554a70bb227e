#include "platform/network/InternetProbe.h"
#include <windows.h>
#include <winhttp.h>
#include <memory>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vantora {

namespace {

struct TInternetHandle {
    HINTERNET H = nullptr;
    explicit TInternetHandle(HINTERNET AH) : H(AH) {}
    ~TInternetHandle() {
        if (H) WinHttpCloseHandle(H);
    }
    TInternetHandle(const TInternetHandle&) = delete;
    TInternetHandle& operator=(const TInternetHandle&) = delete;
};

// One GET with the phases' own time-outs; blocks for as long as the system's HTTP client takes.
bool AskSite(const std::wstring& AUrl, std::uint32_t ATimeoutMs) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(AUrl.c_str(), 0, 0, &parts)) return false;
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (path.empty()) path = L"/";
    TInternetHandle session(WinHttpOpen(L"test", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                        WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session.H) return false;
    const int t = static_cast<int>(ATimeoutMs);
    WinHttpSetTimeouts(session.H, t, t, t, t);
    TInternetHandle connect(WinHttpConnect(session.H, host.c_str(), parts.nPort, 0));
    if (!connect.H) return false;
    const DWORD flags = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    TInternetHandle request(WinHttpOpenRequest(connect.H, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                               WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    if (!request.H) return false;
    if (!WinHttpSendRequest(request.H, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.H, nullptr))
        return false;
    DWORD status = 0, size = sizeof status;
    return WinHttpQueryHeaders(request.H, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) &&
           status != 0;
}

} // namespace

bool ProbeInternetAccess(std::wstring_view AUrl, std::uint32_t ATimeoutMs) {
    // The phases' time-outs add up, name resolution may ignore its own, and a request stuck in the HTTP
    // client is not always ended by closing it: the request runs on a thread of its own, and the answer
    // that has not come at the bound is no answer. A thread still inside the client then ends on its own,
    // delivering nothing.
    struct TState {
        std::mutex Lock;
        std::condition_variable Done;
        bool Finished = false, Answered = false;
    };
    auto state = std::make_shared<TState>();
    try {
        std::thread([state, url = std::wstring(AUrl), ATimeoutMs] {
            const bool answered = AskSite(url, ATimeoutMs);
            std::lock_guard lock(state->Lock);
            state->Finished = true;
            state->Answered = answered;
            state->Done.notify_all();
        }).detach();
    } catch (...) {
        return false; // no thread to ask with
    }
    std::unique_lock lock(state->Lock);
    if (!state->Done.wait_for(lock, std::chrono::milliseconds(ATimeoutMs), [&] { return state->Finished; }))
        return false;
    return state->Answered;
}

} // namespace vantora
