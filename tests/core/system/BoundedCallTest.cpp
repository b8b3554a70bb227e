/*
 * Checks CallWithin, which runs a call under a time limit and returns its answer as an optional.
 * An answer in time is returned, and a throw gives an empty result. A call past its limit gives an
 * empty result after about the limit, and the call keeps running until it ends on its own.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include "core/system/BoundedCall.h"

namespace vantora::bounded_call_test {

using namespace std::chrono_literals;

TEST(BoundedCall, AnswerInTimeIsReturned) {
    EXPECT_EQ(CallWithin<int>(5s, [] { return 41 + 1; }), 42);
    EXPECT_FALSE(CallWithin<int>(5s, []() -> int { throw std::runtime_error("no drive"); }));
}

TEST(BoundedCall, ACallPastItsLimitIsLeftToFinishOnItsOwn) {
    // The flags live in shared pointers captured by value, so the late call can still use them
    // after CallWithin has returned.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    const auto start = std::chrono::steady_clock::now();
    const auto result = CallWithin<int>(100ms, [release, finished] {
        while (!*release)
            std::this_thread::sleep_for(1ms);
        *finished = true;
        return 1;
    });
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(result);
    // The wait lasts at least the limit but far less than 3 s, so CallWithin does not wait for the
    // blocked call.
    EXPECT_GE(waited, 100ms);
    EXPECT_LT(waited, 3s);
    // The late call still ends cleanly, after its caller has gone, with what it captured still alive.
    *release = true;
    // Polls for up to about two seconds for the released call to finish.
    for (int i = 0; i < 2000 && !*finished; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(*finished);
}

} // namespace vantora::bounded_call_test
