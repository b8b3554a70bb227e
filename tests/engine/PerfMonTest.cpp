// The performance-counter monitor: collection on its thread with a fake library, the interval floor, and the
// behaviour without a library (as under Wine).
#include "engine/PerfMon.h"
#include "tests/support/TestSynchronizer.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <map>

using namespace vantora;

namespace {

// Counters whose value grows by one with every collection.
struct TCountingQuery : IPerfQuery {
    // Each Collect raises the count, and ReadValue returns count × handle, so values grow with
    // every collection.
    std::atomic<int> Collections{0};
    std::map<std::uintptr_t, std::wstring> Handles;
    bool CanCollect() const override { return true; }
    bool CanAdd() const override { return true; }
    bool CanAddEnglish() const override { return true; }
    TPdhStatus AddCounter(const std::wstring& APath, bool, std::uintptr_t& AHandle) override {
        // Handles are numbered from 1 in the order they are added; the wildcard below gives
        // handles 1 and 2.
        AHandle = Handles.size() + 1;
        Handles[AHandle] = APath;
        return 0;
    }
    void RemoveCounter(std::uintptr_t AHandle) override { Handles.erase(AHandle); }
    bool Collect() override {
        ++Collections;
        return true;
    }
    std::optional<double> ReadValue(std::uintptr_t AHandle) override { return Collections * double(AHandle); }
    // Any wildcard expands to two instances, so one AddCounter call adds two counters, as
    // CounterCount shows.
    std::optional<std::vector<std::wstring>> ExpandWildCard(const std::wstring&) override {
        return std::vector<std::wstring>{L"\\\\PC\\GPU Engine(a)\\Utilization Percentage",
                                         L"\\\\PC\\GPU Engine(b)\\Utilization Percentage"};
    }
    std::optional<std::vector<std::wstring>> ObjectInstances(const std::wstring&) override {
        return std::nullopt;
    }
};

} // namespace

TEST(PerfMon, CollectsOnItsThreadAndRaisesOnInterval) {
    test::TTestUiThread ui;
    auto query = std::make_unique<TCountingQuery>();
    TCountingQuery& q = *query;
    TPerfMonThread mon(&ui, std::move(query), std::make_shared<TCounterNameTables>(), L"PC");
    // A return of 0 is the success status, not a counter count.
    EXPECT_EQ(mon.AddCounter(L"\\GPU Engine(*)\\Utilization Percentage"), 0u);
    EXPECT_EQ(mon.CounterCount(), 2u);

    std::atomic<int> events{0};
    std::atomic<double> sum{0};
    mon.SetOnInterval([&](TPerfMonThread& ASender) {
        // Reading the wildcard path gives the sum over its instances: after n collections, 1n + 2n
        // = 3n.
        sum = ASender.ReadCounter(L"\\GPU Engine(*)\\Utilization Percentage");
        ++events;
    });
    mon.SetInterval(TPerfMonThread::MinInterval);
    mon.Resume();
    ASSERT_TRUE(test::Eventually([&] { return events >= 2; }));
    // The thread is stopped before the checks, so sum and Collections no longer change while they
    // are read.
    mon.Terminate();
    // Handles 1 and 2, read as collections * handle: the sum is three times the collection count.
    EXPECT_EQ(std::fmod(sum.load(), 3.0), 0.0);
    EXPECT_GE(sum.load(), 3.0);
    EXPECT_GE(q.Collections, 2);
}

TEST(PerfMon, IntervalHasAFloorOf250Milliseconds) {
    TPerfMonThread mon(nullptr, std::make_unique<TCountingQuery>(), std::make_shared<TCounterNameTables>(),
                       L"PC");
    EXPECT_EQ(mon.GetInterval(), 1000u);
    // Each pair is (set, read back): values below 250, 0 included, become 250; larger values stay
    // as they are.
    for (auto [set, got] : {std::pair{100u, 250u}, std::pair{0u, 250u}, std::pair{250u, 250u},
                            std::pair{251u, 251u}, std::pair{10000u, 10000u}}) {
        mon.SetInterval(set);
        EXPECT_EQ(mon.GetInterval(), got) << set;
    }
}

TEST(PerfMon, WithoutTheLibraryNothingIsAddedAndTheThreadEnds) {
    // Under Wine the system's library counts as missing, as on a Windows without it.
    std::atomic<int> events{0};
    // Built with no query, the monitor must refuse to add counters, read 0, and end its thread
    // without raising OnInterval.
    TPerfMonThread mon(nullptr);
    EXPECT_EQ(mon.AddCounter(L"\\Processor(_Total)\\% Processor Time"), 0u);
    EXPECT_EQ(mon.CounterCount(), 0u);
    EXPECT_FALSE(mon.CounterExists(L"Processor"));
    EXPECT_EQ(mon.ReadCounter(L"\\Processor(_Total)\\% Processor Time"), 0);
    mon.SetOnInterval([&](TPerfMonThread&) { ++events; });
    mon.Resume();
    EXPECT_TRUE(test::Eventually([&] { return mon.Terminated(); }));
    EXPECT_EQ(events, 0);
}
