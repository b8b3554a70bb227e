#include "core/services/ServiceTree.h"
#include "core/services/ServiceType.h"
#include "core/services/ServiceWait.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// A service whose status follows a script, one entry per query (the last one repeats), and a clock that
// moves only when the waiter sleeps.
struct ServiceWait : testing::Test {
    std::vector<std::optional<TServiceStatusPoint>> FScript;
    std::size_t FQueries = 0;
    std::uint64_t FNow = 1000;
    std::vector<std::uint32_t> FSleeps;

    bool Wait(std::uint32_t AAwaited) {
        auto query = [this] { return FScript[std::min(FQueries++, FScript.size() - 1)]; };
        TServiceWaitClock clock{[this] { return FNow; },
                                [this](std::uint32_t ms) {
                                    FSleeps.push_back(ms);
                                    FNow += ms;
                                }};
        return WaitForServiceState(query, clock, AAwaited);
    }
};

} // namespace

TEST_F(ServiceWait, ReachedStateEndsTheWait) {
    FScript = {TServiceStatusPoint{ssRunning, 0, 0}};
    EXPECT_TRUE(Wait(ssRunning));
    EXPECT_EQ(FQueries, 1u);
    EXPECT_TRUE(FSleeps.empty());

    FQueries = 0;
    FScript = {TServiceStatusPoint{ssStopPending, 1, 3000}, TServiceStatusPoint{ssStopPending, 2, 3000},
               TServiceStatusPoint{ssStopped, 0, 0}};
    EXPECT_TRUE(Wait(ssStopped));
    EXPECT_EQ(FSleeps, (std::vector<std::uint32_t>{1000, 1000}));
}

TEST_F(ServiceWait, GivesUpAfterTheLimitForEveryKindOfWait) {
    // A service stuck in a pending state with its check-point unchanged: pause and continue are bounded too.
    for (auto [pending, awaited] :
         {std::pair{ssStartPending, ssRunning}, std::pair{ssStopPending, ssStopped},
          std::pair{ssPausePending, ssPaused}, std::pair{ssContinuePending, ssRunning}}) {
        FQueries = 0;
        FNow = 1000;
        FSleeps.clear();
        FScript = {TServiceStatusPoint{pending, 5, 0}};
        EXPECT_FALSE(Wait(awaited));
        EXPECT_GT(FNow - 1000, ServiceWaitLimitMs);
        EXPECT_LE(FNow - 1000, ServiceWaitLimitMs + 1000);
        // A wait hint of 0 still sleeps between queries instead of spinning.
        for (auto s : FSleeps)
            EXPECT_GE(s, 50u);
    }
}

TEST_F(ServiceWait, FailedQueryOrBackwardCheckPointEndsTheWait) {
    FScript = {TServiceStatusPoint{ssStartPending, 3, 100}, std::nullopt};
    EXPECT_FALSE(Wait(ssRunning));
    EXPECT_EQ(FQueries, 2u);

    FQueries = 0;
    FScript = {TServiceStatusPoint{ssStartPending, 3, 100}, TServiceStatusPoint{ssStartPending, 2, 100}};
    EXPECT_FALSE(Wait(ssRunning));
    EXPECT_EQ(FQueries, 2u);

    // A new pending state starts its check-points again: that is progress, not a step back.
    FQueries = 0;
    FScript = {TServiceStatusPoint{ssPausePending, 4, 100}, TServiceStatusPoint{ssStopPending, 1, 100},
               TServiceStatusPoint{ssStopped, 0, 0}};
    EXPECT_TRUE(Wait(ssStopped));

    FQueries = 0;
    FScript = {std::nullopt};
    EXPECT_FALSE(Wait(ssRunning));
}

TEST(ServiceTree, StopsInOrderAndRestartsInReverseUntilTheFirstFailure) {
    std::vector<std::wstring> log;
    std::wstring failStop, failStart;
    auto stop = [&](const std::wstring& n) {
        log.push_back(L"stop " + n);
        return n != failStop;
    };
    auto start = [&](const std::wstring& n) {
        log.push_back(L"start " + n);
        return n != failStart;
    };
    using Log = std::vector<std::wstring>;

    std::vector<std::wstring> list = {L"C", L"B"};
    EXPECT_TRUE(StopServiceTree(L"A", list, stop));
    EXPECT_EQ(log, (Log{L"stop C", L"stop B", L"stop A"}));

    log.clear();
    list = {L"C", L"B"};
    failStop = L"C";
    EXPECT_FALSE(StopServiceTree(L"A", list, stop));
    EXPECT_EQ(log, Log{L"stop C"});

    log.clear();
    list = {L"C", L"B"};
    EXPECT_TRUE(RestartServiceTree(L"A", list, stop, start)); // a failed stop does not end a restart
    EXPECT_EQ(log, (Log{L"stop C", L"stop B", L"stop A", L"start A", L"start B", L"start C"}));

    log.clear();
    list = {L"C", L"B"};
    failStop.clear();
    failStart = L"B";
    EXPECT_FALSE(RestartServiceTree(L"A", list, stop, start));
    EXPECT_EQ(log, (Log{L"stop C", L"stop B", L"stop A", L"start A", L"start B"}));
}
