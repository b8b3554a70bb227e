#pragma once
// Waiting for a service to reach a state, with the check-point and wait-hint protocol of the service manager
// and an overall limit for every kind of wait.
#include <cstdint>
#include <functional>
#include <optional>

namespace vantora {

struct TServiceStatusPoint {
    std::uint32_t State = 0;
    std::uint32_t CheckPoint = 0;
    std::uint32_t WaitHint = 0; // milliseconds
};

struct TServiceWaitClock {
    std::function<std::uint64_t()> NowMs;     // a monotonic millisecond count
    std::function<void(std::uint32_t)> Sleep; // milliseconds
};

inline constexpr std::uint32_t ServiceWaitLimitMs = 20000;

// Queries the status until it is AAwaited. Between queries it sleeps the service's wait hint, at least 50 ms
// (a hint of 0 must not spin) and at most one second. It gives up when a query fails, when the check-point
// goes backwards within one state, or when more than ALimitMs have passed since the wait began. The result is
// whether AAwaited was reached.
bool WaitForServiceState(const std::function<std::optional<TServiceStatusPoint>()>& AQuery,
                         const TServiceWaitClock& AClock, std::uint32_t AAwaited,
                         std::uint32_t ALimitMs = ServiceWaitLimitMs);

} // namespace vantora
