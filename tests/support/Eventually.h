#pragma once
// Waiting in tests for a state that another thread or process brings about: polled with a generous bound,
// never a fixed sleep. The bound matters only when the state never comes; a state that comes ends the wait.
#include <chrono>
#include <thread>

namespace vantora::test {

// The bound of every such wait. A machine busy with other work (two CPU-bound programs on two cores) took
// several seconds to start a process under wine64, and a pass of a monitor may be a few seconds late.
inline constexpr std::chrono::milliseconds kStateWait{30000};
inline constexpr unsigned kStateWaitMs = 30000;

// Polls APred until it holds or ATimeout passes; the result of the last poll.
template <typename Pred> bool Eventually(Pred APred, std::chrono::milliseconds ATimeout = kStateWait) {
    const auto deadline = std::chrono::steady_clock::now() + ATimeout;
    while (!APred()) {
        if (std::chrono::steady_clock::now() >= deadline) return APred();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace vantora::test
