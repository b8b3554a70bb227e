#include "platform/network/InternetProbe.h"
#include "platform/reputation/WinHttpTransport.h"
#include <memory>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vantora {

namespace {

// One GET with the phases' own time-outs; blocks for as long as the system's HTTP client takes. Any answer
// from the site counts, whatever its status; only the body's size is bounded.
bool AskSite(const std::wstring& AUrl, std::uint32_t ATimeoutMs) {
    constexpr std::size_t kMaxBody = 16u << 20;
    const THttpResponse response = TWinHttpTransport(static_cast<int>(ATimeoutMs)).Get(AUrl, kMaxBody);
    return response.Connected && response.Status != 0;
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
