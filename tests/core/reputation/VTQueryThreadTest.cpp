/*
 * Drives TVTQueries, which runs a hash query on its own thread through an HTTP transport. Answers
 * reach the report cache through a hand-over to the UI thread, and the thread backs off after a
 * rate limit or a failure. The fixture wires in a fake transport, a test UI thread, a recording
 * back-off wait, and hooks that log a thread's start text and its end. WaitIdle holds until both
 * the process-wide thread count and this object's running count reach zero, and only then are
 * results read. Only one query runs in the whole process at a time.
 */
#include "core/reputation/VTQueryThread.h"
#include "tests/core/FakeHttpTransport.h"
#include "tests/support/TestSynchronizer.h"
#include <gtest/gtest.h>
#include <atomic>

using namespace vantora;
using namespace vantora::test;

namespace {

struct VTQueryFixture : testing::Test {
    TTestUiThread ui;
    TvtFileReportCache cache;
    std::shared_ptr<TFakeHttpTransport> transport = std::make_shared<TFakeHttpTransport>();
    std::unique_ptr<TVTQueries> queries;
    std::mutex lock;
    std::vector<std::chrono::milliseconds> waits;
    std::vector<std::wstring> texts;

    VTQueryFixture() {
        // The factory hands every query the same fake transport, so tests set its Answer and read
        // its Requests.
        queries = std::make_unique<TVTQueries>(&ui, &cache, [this] { return transport; });
        queries->SetServiceAddress(L"http://127.0.0.1:1");
        // The back-off only records its length, so tests see it without sleeping.
        queries->SetBackOffWait([this](std::chrono::milliseconds d, std::stop_token) {
            std::lock_guard l(lock);
            waits.push_back(d);
        });
        // The first hook gets a text at each thread start and the second marks the thread's end.
        // Both record under the lock, as the wait does.
        queries->SetHooks({[this](const std::wstring& t) {
                               std::lock_guard l(lock);
                               texts.push_back(t);
                           },
                           [this] {
                               std::lock_guard l(lock);
                               texts.push_back(L"gone");
                           }});
    }
    // Members are destroyed in reverse order, so lock, waits and texts would go before queries.
    // Resetting queries first keeps them alive while its threads finish.
    ~VTQueryFixture() override { queries.reset(); }

    void WaitIdle() {
        ASSERT_TRUE(Eventually([] { return VTQueryThreadsRunning() == 0; }));
        ASSERT_TRUE(Eventually([this] { return queries->Running() == 0; }));
    }
    std::vector<std::chrono::milliseconds> Waits() {
        std::lock_guard l(lock);
        return waits;
    }
};

} // namespace

using VTQuery = VTQueryFixture;

TEST_F(VTQuery, AnsweredHashesReachTheCacheOnTheUiThreadWithoutBackOff) {
    std::atomic<bool> onUi{false};
    transport->Answer = [](const THttpRequest&) {
        return TFakeHttpTransport::Reply(200,
                                         "[" + FoundJson("AA", 2, 60) + "," + FoundJson("BB", 0, 60) + "]");
    };
    // CollectUnanswered returns the hashes that still need a query; after the answers are stored,
    // the same call returns none.
    const auto batch = cache.CollectUnanswered({L"AA", L"BB"});
    ASSERT_TRUE(queries->StartQuery(L"key", batch));
    WaitIdle();
    // Lookups ignore case: AA was stored and aa finds it.
    EXPECT_EQ(cache.GetResult(L"aa"), L"2/60");
    EXPECT_EQ(cache.GetResult(L"BB"), L"0/60");
    EXPECT_TRUE(cache.CollectUnanswered({L"AA", L"BB"}).empty());
    EXPECT_TRUE(Waits().empty());
    // The whole batch takes one hand-over to the UI thread.
    EXPECT_EQ(ui.Queued(), 1);
    std::lock_guard l(lock);
    // The start text carries the batch size, 2.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"TVTQueryThread(2)", L"gone"}));
}

TEST_F(VTQuery, ARateLimitStoresNothingAndBacksOff) {
    // A 204 reply is handled as a rate limit.
    transport->Answer = [](const THttpRequest&) { return TFakeHttpTransport::Reply(204); };
    ASSERT_TRUE(queries->StartQuery(L"key", cache.CollectUnanswered({L"AA"})));
    WaitIdle();
    EXPECT_EQ(cache.Count(), 1u);
    // AA's entry stays at vtrcWaiting, so it is still collected as unanswered, and one 10 s
    // back-off was asked for.
    EXPECT_EQ(cache.GetReport(L"AA").response_code, vtrcWaiting);
    EXPECT_EQ(cache.CollectUnanswered({L"AA"}), (std::vector<std::wstring>{L"AA"}));
    EXPECT_EQ(Waits(), (std::vector<std::chrono::milliseconds>{std::chrono::seconds(10)}));
}

TEST_F(VTQuery, AConnectionFailureEndsTheThreadCleanlyAndBacksOff) {
    // A failed transport call with no status.
    transport->Answer = [](const THttpRequest&) { return THttpResponse{false, 0, {}, L"refused"}; };
    ASSERT_TRUE(queries->StartQuery(L"key", {L"AA"}));
    WaitIdle();
    // Hashes passed straight to StartQuery leave the cache empty when the call fails.
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(Waits().size(), 1u);
    // The counter is free again: the next query starts.
    EXPECT_TRUE(queries->StartQuery(L"key", {L"AA"}));
    WaitIdle();
}

TEST_F(VTQuery, StartsOnlyWithAKeyAHashAndNoQueryRunning) {
    // An empty key is refused before anything starts, and so is an empty hash list.
    EXPECT_FALSE(VTQueryAllowed(L""));
    EXPECT_FALSE(queries->StartQuery(L"", {L"AA"}));
    EXPECT_FALSE(queries->StartQuery(L"key", {}));
    EXPECT_EQ(VTQueryThreadsRunning(), 0);

    // The first query is held inside its request until the test lets it go.
    std::mutex gate;
    std::unique_lock hold(gate);
    transport->Answer = [&](const THttpRequest&) {
        std::lock_guard pass(gate);
        return TFakeHttpTransport::Reply(200, FoundJson("AA"));
    };
    ASSERT_TRUE(queries->StartQuery(L"key", {L"AA"}));
    EXPECT_EQ(VTQueryThreadsRunning(), 1);
    TVTQueries other(&ui, &cache, [this] { return transport; });
    EXPECT_FALSE(other.StartQuery(L"key", {L"BB"})); // one query in the whole process
    EXPECT_FALSE(queries->StartQuery(L"key", {L"BB"}));
    hold.unlock();
    WaitIdle();
    // Only the first query reached the transport; the refused starts sent nothing.
    EXPECT_EQ(transport->Requests().size(), 1u);
    // FoundJson with its defaults gives the result 1/70.
    EXPECT_EQ(cache.GetResult(L"AA"), L"1/70");
}

TEST_F(VTQuery, ShutdownEndsABackOffAtOnceAndAbandonsTheHandOver) {
    // The real 10 s wait, cut short by the shutdown.
    auto real = std::make_unique<TVTQueries>(&ui, &cache, [this] { return transport; });
    transport->Answer = [](const THttpRequest&) { return TFakeHttpTransport::Reply(204); };
    ASSERT_TRUE(real->StartQuery(L"key", {L"AA"}));
    // Waiting for the hand-over shows the reply has arrived before Shutdown is timed.
    ASSERT_TRUE(Eventually([this] { return ui.Queued() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    real->Shutdown();
    // Returning well inside 5 s shows that the 10 s back-off was cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(real->Running(), 0);
    // After Shutdown no new query starts.
    EXPECT_FALSE(real->StartQuery(L"key", {L"AA"}));

    // A busy UI thread: the hand-over waits in its queue and is abandoned, the cache untouched.
    ui.SetBlocked(true);
    auto blocked = std::make_unique<TVTQueries>(&ui, &cache, [this] { return transport; });
    transport->Answer = [](const THttpRequest&) { return TFakeHttpTransport::Reply(200, FoundJson("CC")); };
    // The earlier object's thread must be gone first, since only one query may run in the process.
    ASSERT_TRUE(Eventually([] { return VTQueryThreadsRunning() == 0; }));
    ASSERT_TRUE(blocked->StartQuery(L"key", {L"CC"}));
    ASSERT_TRUE(Eventually([this] { return ui.Queued() == 2; }));
    blocked->Shutdown();
    EXPECT_EQ(blocked->Running(), 0);
    ui.SetBlocked(false);
    // -1 means CC has no entry, so the abandoned hand-over never ran.
    EXPECT_EQ(cache.IndexOfSHA1(L"CC"), -1);
}
