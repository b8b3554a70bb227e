#include "platform/network/InternetProbe.h"
#include <windows.h>
#include <winhttp.h>
#include <atomic>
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

} // namespace

bool ProbeInternetAccess(std::wstring_view AUrl, std::uint32_t ATimeoutMs) {
    std::wstring url(AUrl);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return false;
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
    std::atomic<HINTERNET> request(WinHttpOpenRequest(
        connect.H, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    HINTERNET r = request.load();
    if (!r) return false;

    // The phases' own time-outs add up, and name resolution may ignore its own: a guard closes the request
    // at the bound, which ends whatever call is waiting on it.
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::thread guard([&] {
        std::unique_lock l(lock);
        if (!finished.wait_for(l, std::chrono::milliseconds(ATimeoutMs), [&] { return done; }))
            if (HINTERNET h = request.exchange(nullptr)) WinHttpCloseHandle(h);
    });
    bool answered = false;
    if (WinHttpSendRequest(r, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
        WinHttpReceiveResponse(r, nullptr)) {
        DWORD status = 0, size = sizeof status;
        answered =
            WinHttpQueryHeaders(r, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) &&
            status != 0;
    }
    {
        std::lock_guard l(lock);
        done = true;
    }
    finished.notify_all();
    guard.join();
    // Answered after the guard closed the request: too late.
    if (HINTERNET h = request.exchange(nullptr))
        WinHttpCloseHandle(h);
    else
        answered = false;
    return answered;
}

} // namespace vantora
