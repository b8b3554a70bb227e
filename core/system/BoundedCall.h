#pragma once
// A call that may block for as long as a device takes to answer (a drive's SMART data), made on a thread
// of its own and waited for at most a given time, so that a device that never answers costs the caller
// that time and no more.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace vantora {

// AFn's result, or nothing when it threw, when no thread could be started, or when it was still running
// after ALimit: its thread is then left to finish on its own (detached, it keeps alive only what AFn
// captured, so AFn must capture by value).
template <typename T, typename Fn> std::optional<T> CallWithin(std::chrono::milliseconds ALimit, Fn AFn) {
    struct TState {
        std::mutex Lock;
        std::condition_variable Done;
        std::optional<T> Result;
        bool Finished = false;
    };
    auto state = std::make_shared<TState>();
    try {
        std::thread([state, fn = std::move(AFn)]() mutable {
            std::optional<T> result;
            try {
                result.emplace(fn());
            } catch (...) {
                result.reset();
            }
            const std::lock_guard lock(state->Lock);
            state->Result = std::move(result);
            state->Finished = true;
            state->Done.notify_all();
        }).detach();
    } catch (...) {
        return std::nullopt;
    }
    std::unique_lock lock(state->Lock);
    if (!state->Done.wait_for(lock, ALimit, [&] { return state->Finished; })) return std::nullopt;
    return std::move(state->Result);
}

} // namespace vantora
