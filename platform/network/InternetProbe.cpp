#include "platform/network/InternetProbe.h"
#include "core/network/NetworkAddress.h"
#include <windows.h>
// After windows.h, which it needs.
#include <wininet.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace vantora {

namespace {

// The system's internet client, loaded for one probe and let go after it: the probe needs the system's
// proxy settings, and the client leaves no other library behind (the HTTP service client would leave the
// certificate and TLS libraries loaded, some 3 MB under Wine). One member per function: FUNCTION is bound to
// InternetFUNCTION.
#define VANTORA_WININET(FUNCTION)                                                                            \
    decltype(&::Internet##FUNCTION) FUNCTION = reinterpret_cast<decltype(&::Internet##FUNCTION)>(            \
        reinterpret_cast<void*>(FModule ? ::GetProcAddress(FModule, "Internet" #FUNCTION) : nullptr))

struct TWinInet {
    HMODULE FModule = ::LoadLibraryExW(L"wininet.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    VANTORA_WININET(CloseHandle);
    VANTORA_WININET(CrackUrlW);
    VANTORA_WININET(OpenW);
    VANTORA_WININET(OpenUrlW);
    VANTORA_WININET(SetOptionW);

    TWinInet() = default;
    TWinInet(const TWinInet&) = delete;
    TWinInet& operator=(const TWinInet&) = delete;
    ~TWinInet() {
        if (FModule) ::FreeLibrary(FModule);
    }
    bool Complete() const noexcept {
        return FModule && CloseHandle && CrackUrlW && OpenW && OpenUrlW && SetOptionW;
    }
};
#undef VANTORA_WININET

// An internet handle closed through the client that opened it, which outlives it.
class TProbeHandle {
public:
    TProbeHandle(const TWinInet& AApi, HINTERNET AHandle) : FApi(AApi), FHandle(AHandle) {}
    ~TProbeHandle() {
        if (FHandle) FApi.CloseHandle(FHandle);
    }
    TProbeHandle(const TProbeHandle&) = delete;
    TProbeHandle& operator=(const TProbeHandle&) = delete;
    HINTERNET Get() const noexcept { return FHandle; }
    explicit operator bool() const noexcept { return FHandle != nullptr; }

private:
    const TWinInet& FApi;
    HINTERNET FHandle;
};

// Opens the URL in a session with the agent name "test" and the system's proxy settings, each phase bounded
// by ATimeoutMs; blocks for as long as the client takes. Any answer from the site counts, whatever its
// status. The answer is neither taken from nor written to the cache: only the site's own answer tells.
bool AskSite(const std::wstring& AUrl, std::uint32_t ATimeoutMs) {
    const TWinInet api;
    if (!api.Complete()) return false;
    URL_COMPONENTSW parts{sizeof parts};
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    if (!api.CrackUrlW(AUrl.c_str(), static_cast<DWORD>(AUrl.size()), 0, &parts)) return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
    const bool loopback = IsLoopbackHost(std::wstring_view(parts.lpszHostName, parts.dwHostNameLength));
    const TProbeHandle session(
        api, api.OpenW(L"test", loopback ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PRECONFIG, nullptr,
                       nullptr, 0));
    if (!session) return false;
    DWORD timeout = ATimeoutMs;
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        if (!api.SetOptionW(session.Get(), option, &timeout, sizeof timeout)) return false;
    const TProbeHandle page(api, api.OpenUrlW(session.Get(), AUrl.c_str(), nullptr, 0,
                                              INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                                  INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_COOKIES |
                                                  INTERNET_FLAG_NO_UI,
                                              0));
    return static_cast<bool>(page);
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
