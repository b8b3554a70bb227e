/*
 * Exercises TMonitorLoop, a worker that runs a pass callback and then a second callback, waiting
 * an interval or suspending between passes, with HandOver running a function on an ISynchronizer's
 * thread such as TTestUiThread. Eventually polls a condition from the test thread while the worker
 * runs. The tests fix how Resume, Suspend and SetInterval interact with a pass already running,
 * that destroying or terminating the loop while a hand-over waits on the UI thread neither
 * deadlocks nor runs the handed-over function, and that an exception in a pass is reported and the
 * loop continues.
 */
#include "core/base/ExceptionHook.h"
#include "core/base/MonitorLoop.h"
#include "tests/support/TestSynchronizer.h"
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

using namespace vantora;
using vantora::test::Eventually;

TEST(MonitorLoop, StartsSuspendedAndAnAutoSuspendedLoopRunsOnePassPerResume) {
    std::atomic<int> passes{0};
    std::atomic<bool> holdFirstPass{true};
    TMonitorLoop loop(L"T", nullptr,
                      [&] {
                          ++passes;
                          // The spin keeps the first pass running so the next Resume lands inside
                          // it.
                          while (holdFirstPass)
                              std::this_thread::yield();
                      },
                      {});
    loop.SetAutoSuspend(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(passes, 0);
    EXPECT_TRUE(loop.Suspended());

    loop.Resume();
    ASSERT_TRUE(Eventually([&] { return passes == 1; }));
    loop.Resume(); // arrives during the first pass: kept for one more pass
    holdFirstPass = false;
    ASSERT_TRUE(Eventually([&] { return passes == 2 && loop.Suspended(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Two Resume calls during one pass give only one extra pass, not a queue of them.
    EXPECT_EQ(passes, 2);

    loop.Resume();
    ASSERT_TRUE(Eventually([&] { return passes == 3 && loop.Suspended(); }));
}

TEST(MonitorLoop, ShorterIntervalCutsAWaitInProgress) {
    std::atomic<int> passes{0};
    TMonitorLoop loop(L"T", nullptr, [&] { ++passes; }, {});
    // One hour between passes.
    loop.SetInterval(3600 * 1000);
    loop.Resume();
    ASSERT_TRUE(Eventually([&] { return passes == 1; }));
    // Reaching three passes quickly shows the hour-long wait already in progress was cut short.
    loop.SetInterval(1);
    EXPECT_TRUE(Eventually([&] { return passes >= 3; }));
}

TEST(MonitorLoop, DestroyedOnTheUiThreadWhileItsHandOverWaitsThere) {
    test::TTestUiThread ui;
    std::atomic<int> handled{0};
    std::unique_ptr<TMonitorLoop> loop;
    loop = std::make_unique<TMonitorLoop>(
        L"T", &ui, [] {}, [&] { loop->HandOver([&] { ++handled; }); });
    ui.Run([&] {
        loop->Resume();
        // The worker's hand-over now waits behind this very step of the UI thread.
        ASSERT_TRUE(Eventually([&] { return ui.Queued() == 2; }));
        // The loop is destroyed on the UI thread while its worker waits for that thread; handled
        // staying 0 shows the hand-over was dropped rather than run.
        loop.reset();
    });
    EXPECT_EQ(handled, 0);
}

TEST(MonitorLoop, TerminateReturnsAtOnceAndAbandonsThePendingHandOver) {
    test::TTestUiThread ui;
    // Blocked, the UI thread runs nothing, so the worker's HandOver stays queued.
    ui.SetBlocked(true);
    std::atomic<int> handled{0};
    std::atomic<bool> afterHandOver{false};
    TMonitorLoop loop(
        L"T", &ui, [] {},
        [&] {
            loop.HandOver([&] { ++handled; });
            afterHandOver = true;
        });
    loop.Resume();
    ASSERT_TRUE(Eventually([&] { return ui.Queued() == 1; }));
    // Terminate returns although the worker is still inside HandOver, and HandOver then returns
    // without running the function.
    loop.Terminate();
    EXPECT_TRUE(loop.Terminated());
    ASSERT_TRUE(Eventually([&] { return afterHandOver.load(); }));
    loop.Stop();
    // Unblocking after Stop still runs nothing, so the abandoned hand-over was removed from the
    // queue.
    ui.SetBlocked(false);
    EXPECT_EQ(handled, 0);
}

TEST(MonitorLoop, OwnerDestroyedByItsOwnHandler) {
    test::TTestUiThread ui;
    struct TOwner {
        std::atomic<int>* Handled;
        TMonitorLoop Loop;
        TOwner(ISynchronizer& s, std::unique_ptr<TOwner>& self, std::atomic<int>& h)
            : Handled(&h),
              Loop(
                  L"T", &s, [] {},
                  [this, &self] {
                      Loop.HandOver([this, &self] {
                          ++*Handled;
                          self.reset(); // closes the window that owns the monitor, from inside its event
                      });
                  }) {}
    };
    std::atomic<int> handled{0};
    std::unique_ptr<TOwner> owner;
    owner = std::make_unique<TOwner>(ui, owner, handled);
    // With a 1 ms interval more passes would follow; handled staying 1 shows none run after the
    // owner is gone.
    owner->Loop.SetInterval(1);
    owner->Loop.Resume();
    ASSERT_TRUE(Eventually([&] { return handled == 1; }));
    bool gone = false;
    ASSERT_TRUE(Eventually([&] {
        // The owner pointer is read on the UI thread, where the handler resets it.
        ui.Run([&] { gone = owner == nullptr; });
        return gone;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(handled, 1);
}

TEST(MonitorLoop, ExceptionInAPassIsReportedAndTheLoopGoesOn) {
    std::mutex lock;
    std::vector<std::wstring> lines;
    // The hook is called on the loop's thread, hence the mutex.
    SetExceptionHook([&](const std::wstring& t) {
        std::lock_guard g(lock);
        lines.push_back(t);
    });
    std::atomic<int> passes{0};
    {
        TMonitorLoop loop(L"TSvcListMonThread", nullptr,
                          [&] {
                              if (++passes == 1) throw std::runtime_error("boom");
                          },
                          {});
        loop.SetInterval(1);
        loop.Resume();
        EXPECT_TRUE(Eventually([&] { return passes >= 2; }));
    }
    // The hook is removed only after the loop was destroyed at the end of the block, so no report
    // can arrive without it.
    SetExceptionHook({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"TSvcListMonThread: boom");
}

TEST(MonitorLoop, SkippedSuspendWaitsOneIntervalThenSuspendsAgain) {
    std::atomic<int> passes{0};
    TMonitorLoop* self = nullptr;
    TMonitorLoop loop(
        L"T", nullptr, [&] { ++passes; },
        [&] {
            // After the first pass the loop waits one interval and runs a second pass instead of
            // suspending; it then suspends as usual.
            if (passes == 1) self->SkipNextSuspend();
        });
    self = &loop;
    loop.SetAutoSuspend(true);
    loop.SetInterval(1);
    loop.Resume();
    ASSERT_TRUE(Eventually([&] { return passes == 2 && loop.Suspended(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(passes, 2);
    loop.Resume();
    EXPECT_TRUE(Eventually([&] { return passes == 3 && loop.Suspended(); }));
}

TEST(MonitorLoop, AThreadEndedWhileSuspendedIsReplacedOnResumeAndAResumeDuringAPassIsKept) {
    std::atomic<int> passes{0}, threads{0};
    std::atomic<bool> holdPass{false};
    TMonitorLoop loop(L"T", nullptr,
                      [&] {
                          thread_local bool counted = false; // thread ids may be reused; this is not
                          if (!std::exchange(counted, true)) ++threads;
                          ++passes;
                          while (holdPass)
                              std::this_thread::yield();
                      },
                      {});
    loop.SetAutoSuspend(true);
    // Each suspend now ends the worker thread, and the next Resume starts a new one.
    loop.SetEndThreadWhileSuspended(true);
    loop.Resume();
    ASSERT_TRUE(Eventually([&] { return passes == 1 && loop.Suspended(); }));
    loop.Resume();
    ASSERT_TRUE(Eventually([&] { return passes == 2 && loop.Suspended(); }));
    EXPECT_EQ(threads, 2); // each pass on a thread of its own

    // A resume during a pass runs one more pass on the same thread, as without the option.
    holdPass = true;
    loop.Resume();
    ASSERT_TRUE(Eventually([&] { return passes == 3; }));
    loop.Resume();
    holdPass = false;
    // Pass 4 runs on the thread of pass 3, so only three threads have existed.
    ASSERT_TRUE(Eventually([&] { return passes == 4 && loop.Suspended(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(threads, 3);
    // Back to interval passes: a resume starts the thread again, which then keeps going.
    loop.SetAutoSuspend(false);
    loop.SetInterval(1);
    loop.Resume();
    EXPECT_TRUE(Eventually([&] { return passes >= 7; }));
    // Without auto-suspend one new thread runs all further passes.
    EXPECT_EQ(threads, 4);
    loop.Stop();
}

TEST(MonitorLoop, StopsAndTerminatesWhileItsThreadHasEnded) {
    std::atomic<int> passes{0};
    TMonitorLoop loop(L"T", nullptr, [&] { ++passes; }, {});
    loop.SetAutoSuspend(true);
    loop.SetEndThreadWhileSuspended(true);
    loop.Resume();
    ASSERT_TRUE(Eventually([&] { return passes == 1 && loop.Suspended(); }));
    loop.Terminate();
    // The ended thread is not restarted once the loop is terminated.
    loop.Resume(); // nothing starts after Terminate
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(passes, 1);
    loop.Stop();
}
