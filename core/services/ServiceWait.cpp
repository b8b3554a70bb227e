/*
 * Polls a caller-supplied status query against a caller-supplied clock, so the wait loop can run
 * with any time source.
 */
#include "core/services/ServiceWait.h"
#include <algorithm>

namespace vantora {

bool WaitForServiceState(const std::function<std::optional<TServiceStatusPoint>()>& AQuery,
                         const TServiceWaitClock& AClock, std::uint32_t AAwaited, std::uint32_t ALimitMs) {
    constexpr std::uint32_t kMinPollMs = 50, kMaxPollMs = 1000;
    const std::uint64_t start = AClock.NowMs();
    std::optional<TServiceStatusPoint> status = AQuery();
    while (status && status->State != AAwaited) {
        // The limit is tested only before sleeping, so a state reached after it has passed still
        // counts as success.
        if (AClock.NowMs() - start > ALimitMs) return false;
        AClock.Sleep(std::clamp(status->WaitHint, kMinPollMs, kMaxPollMs));
        const TServiceStatusPoint previous = *status;
        status = AQuery();
        if (status && status->State == previous.State && status->CheckPoint < previous.CheckPoint)
            return false;
    }
    // A failed query ends the loop with an empty status, which makes the result false.
    return status.has_value();
}

} // namespace vantora
