// The process monitor thread with fake sources: when its events come, what a throwing handler does, and that
// shutting it down never waits for a hand-over the UI thread has not started.
#include "core/base/ExceptionHook.h"
#include "engine/SysProcMon.h"
#include "tests/support/FakeProcessSources.h"
#include "tests/support/TestSynchronizer.h"
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>

using namespace vantora;
using namespace vantora::test;

namespace {

// Every reading of the clock is one interval later.
class TSteppingFigures : public TFakeFigureSource {
public:
    std::uint64_t TickCount() override { return Now += 1000; }
};

struct TFakes {
    TFakeSnapshotSource* Snapshot;
    TFakeRecordFiller* Filler;
    TFakeFigureSource* Figures;
};

std::unique_ptr<TSysProcMonThread> MakeMonitor(ISynchronizer* ASync, TFakes* AFakes = nullptr) {
    auto snapshot = std::make_unique<TFakeSnapshotSource>();
    snapshot->Procs = {{0}, {10, 0, u"a.exe"}};
    auto filler = std::make_unique<TFakeRecordFiller>();
    auto figures = std::make_unique<TSteppingFigures>();
    if (AFakes) *AFakes = {snapshot.get(), filler.get(), figures.get()};
    return std::make_unique<TSysProcMonThread>(
        ASync, TProcessMonitorSources{std::move(snapshot), std::move(figures), std::move(filler)});
}

// The events in the order they came: 'I' for OnInterval, 'S' for OnSample.
class TEventLog {
public:
    void Add(char AEvent) {
        std::lock_guard lock(FLock);
        FEvents += AEvent;
    }
    std::string Events() {
        std::lock_guard lock(FLock);
        return FEvents;
    }
    std::size_t Count(char AEvent) {
        const std::string e = Events();
        return static_cast<std::size_t>(std::count(e.begin(), e.end(), AEvent));
    }

private:
    std::mutex FLock;
    std::string FEvents;
};

} // namespace

TEST(SysProcMonEvents, AHandlerClearedWhileItsHandOverWaitsIsNotCalled) {
    TTestUiThread ui;
    auto monitor = MakeMonitor(&ui);
    TEventLog log;
    monitor->SetOnInterval([&](TSysProcMonThread&) { log.Add('I'); });
    monitor->SetInterval(1);
    ui.SetBlocked(true); // a busy UI thread: the hand-over waits in its queue, with the handler copied
    monitor->Resume();
    ASSERT_TRUE(Eventually([&] { return ui.Queued() >= 1; }));
    monitor->SetOnInterval(nullptr);
    ui.SetBlocked(false);
    ui.Run([] {}); // everything queued before it has run
    EXPECT_EQ(log.Events(), "");
    monitor.reset();
}

TEST(SysProcMonEvents, FirstPassIsSilentAndAutoSuspendGivesOnePassPerResume) {
    TTestUiThread ui;
    TFakes fakes;
    auto monitor = MakeMonitor(&ui, &fakes);
    TEventLog log;
    std::atomic<std::thread::id> handlerThread;
    monitor->SetOnInterval([&](TSysProcMonThread&) {
        handlerThread = std::this_thread::get_id();
        log.Add('I');
    });
    monitor->SetAutoSuspend(true);
    monitor->SetInterval(1);
    monitor->Resume();
    // The baseline pass, one interval, the first raised pass, then it waits for the owner.
    ASSERT_TRUE(Eventually([&] { return log.Count('I') == 1 && monitor->Suspended(); }));
    EXPECT_EQ(fakes.Snapshot->Takes, 2);
    EXPECT_EQ(handlerThread.load(), ui.Id());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(log.Count('I'), 1u);
    monitor->Resume();
    ASSERT_TRUE(Eventually([&] { return log.Count('I') == 2 && monitor->Suspended(); }));
    EXPECT_EQ(fakes.Snapshot->Takes, 3);
}

TEST(SysProcMonEvents, SystemPerformanceIsReadOncePerPassHoweverManyReadItsFigures) {
    TTestUiThread ui;
    TFakes fakes;
    auto monitor = MakeMonitor(&ui, &fakes);
    fakes.Figures->Perf = {.Valid = true, .CommitTotal = 4096, .HandleCount = 300, .ProcessCount = 2};
    std::atomic<int> reads{0};
    std::mutex lastLock;
    TSystemPerformance last;
    // Every figure a window shows on a tick, taken from the pass's copy.
    monitor->SetOnInterval([&](TSysProcMonThread& AMonitor) {
        for (int figure = 0; figure < 8; ++figure) {
            const TSystemPerformance p = AMonitor.GetSystemPerformance();
            std::lock_guard lock(lastLock);
            last = p;
            ++reads;
        }
    });
    monitor->SetAutoSuspend(true);
    monitor->SetInterval(1);
    monitor->Resume();
    ASSERT_TRUE(Eventually([&] { return reads == 8 && monitor->Suspended(); }));
    for (int pass = 2; pass <= 4; ++pass) {
        monitor->Resume();
        ASSERT_TRUE(Eventually([&] { return reads == 8 * pass && monitor->Suspended(); }));
    }
    // One reading per pass (the baseline pass included), not one per figure.
    EXPECT_EQ(fakes.Figures->PerformanceReads, fakes.Snapshot->Takes);
    EXPECT_EQ(fakes.Snapshot->Takes, 5);
    std::lock_guard lock(lastLock);
    EXPECT_EQ(last, fakes.Figures->Perf);
}

// SamplePeriod 5000 with Interval 1000 (the fake clock moves one second per pass): OnSample follows the first
// OnInterval, then every fifth.
TEST(SysProcMonEvents, OnSampleFollowsEveryFifthOnInterval) {
    TTestUiThread ui;
    auto monitor = MakeMonitor(&ui);
    TEventLog log;
    std::atomic<std::thread::id> sampleThread;
    std::vector<std::size_t> rows;
    monitor->SetOnInterval([&](TSysProcMonThread&) { log.Add('I'); });
    monitor->SetOnSample([&](TSysProcMonThread&, TSampleData& data) {
        sampleThread = std::this_thread::get_id();
        rows.push_back(data.size());
        log.Add('S');
    });
    monitor->SetSamplePeriod(5000);
    monitor->SetInterval(1);
    monitor->SetAutoSuspend(true);
    monitor->Resume();
    for (int i = 1; i < 11; ++i) {
        ASSERT_TRUE(Eventually([&] { return log.Count('I') == std::size_t(i) && monitor->Suspended(); }));
        monitor->Resume();
    }
    ASSERT_TRUE(Eventually([&] { return log.Count('I') == 11 && monitor->Suspended(); }));
    EXPECT_EQ(log.Events(), "ISIIIIISIIIIIS");
    EXPECT_NE(sampleThread.load(), ui.Id()); // raised on the monitor thread
    EXPECT_EQ(rows, (std::vector<std::size_t>{2, 2, 2}));
}

TEST(SysProcMonEvents, ThrowingHandlersAreReportedAndTheThreadGoesOn) {
    std::mutex lock;
    std::vector<std::wstring> reports;
    SetExceptionHook([&](const std::wstring& t) {
        std::lock_guard g(lock);
        reports.push_back(t);
    });
    {
        TTestUiThread ui;
        auto monitor = MakeMonitor(&ui);
        TEventLog log;
        monitor->SetOnInterval([&](TSysProcMonThread&) {
            log.Add('I');
            throw std::runtime_error("interval");
        });
        monitor->SetOnSample([&](TSysProcMonThread&, TSampleData&) {
            log.Add('S');
            throw std::runtime_error("sample");
        });
        monitor->SetSamplePeriod(1000);
        monitor->SetInterval(1);
        monitor->Resume();
        EXPECT_TRUE(Eventually([&] { return log.Count('I') >= 3 && log.Count('S') >= 3; }));
    }
    SetExceptionHook({});
    ASSERT_GE(reports.size(), 6u);
    EXPECT_EQ(reports[0], L"TSysProcMonThread.OnInterval: interval");
    EXPECT_EQ(reports[1], L"TSysProcMonThread.OnSample: sample");
}

TEST(SysProcMonEvents, DestroyedWhileItsHandOverWaitsForABusyUiThread) {
    TTestUiThread ui;
    auto monitor = MakeMonitor(&ui);
    std::atomic<int> handled{0};
    monitor->SetOnInterval([&](TSysProcMonThread&) { ++handled; });
    monitor->SkipFirstPass();
    ui.SetBlocked(true);
    monitor->Resume();
    ASSERT_TRUE(Eventually([&] { return ui.Queued() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    monitor.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ui.SetBlocked(false);
    ui.Run([] {}); // queued behind the abandoned hand-over: that one was dropped once this ran
    EXPECT_EQ(handled, 0);
}

TEST(SysProcMonEvents, DestroyedFromItsOwnOnInterval) {
    TTestUiThread ui;
    std::unique_ptr<TSysProcMonThread> monitor = MakeMonitor(&ui);
    std::atomic<int> handled{0};
    monitor->SetOnInterval([&](TSysProcMonThread& sender) {
        ++handled;
        EXPECT_EQ(sender.GetRecordCount(), 2u);
        monitor.reset(); // the window that owns the monitor closes from inside the event
    });
    monitor->SetOnSample(
        [&](TSysProcMonThread&, TSampleData&) { ADD_FAILURE() << "raised after destruction"; });
    monitor->SetSamplePeriod(1000);
    monitor->SetInterval(1);
    monitor->Resume();
    ASSERT_TRUE(Eventually([&] {
        bool gone = false;
        ui.Run([&] { gone = monitor == nullptr; });
        return gone;
    }));
    ui.Run([] {}); // whatever was queued before has run or was dropped
    EXPECT_EQ(handled, 1);
}

TEST(SysProcMonEvents, CopiesPastTheEndAreEmptyAndCleanUpLeavesTheMonitorRunning) {
    auto monitor = MakeMonitor(nullptr);
    std::atomic<int> passes{0};
    monitor->SetOnInterval([&](TSysProcMonThread&) { ++passes; });
    monitor->SetInterval(1);
    monitor->Resume();
    ASSERT_TRUE(Eventually([&] { return passes >= 1; }));
    const TProcessRecord past = monitor->GetRecord(2);
    EXPECT_EQ(past.PID, 0u);
    EXPECT_TRUE(past.Name.empty());
    EXPECT_EQ(past.ThreadList, nullptr);
    EXPECT_EQ(monitor->GetRecordByPID(99).PID, 0u);
    EXPECT_EQ(monitor->GetCPURecord(monitor->GetCPUCount()).MaxClock, 0u);
    EXPECT_EQ(monitor->GetCPURecord(255).Usage, 0);
    // The memory clean-up holds the engine lock for its sweep; the monitor is never suspended for it.
    const int before = passes;
    for (int i = 0; i < 20; ++i)
        monitor->EmptyWorkingSets();
    EXPECT_TRUE(Eventually([&] { return passes > before + 2; }));
    EXPECT_FALSE(monitor->Suspended());
}
