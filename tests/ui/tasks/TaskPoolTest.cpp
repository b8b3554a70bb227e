/*
 * Tests TTaskPool: work runs on a pool thread, and its result handler runs on the UI thread
 * through a TUISynchronizer. Delivery needs the UI thread to process messages, so each test pumps
 * with PumpUntil until the task reports Finished. The tests cover thread naming and COM setup on
 * pool threads, and exceptions reported through the hook. They also cover cancellation and pool
 * destruction without delivery or deadlock, and a thread count that grows with queued work up to
 * the pool size and falls to zero after an idle timeout.
 */
#include <gtest/gtest.h>
#include <objbase.h>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include "platform/base/SystemLibrary.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/tasks/TaskPool.h"
#include "ui/tasks/UISynchronizer.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Reads the calling thread's description. GetThreadDescription is bound at run time, so the test
// binary still loads where kernel32 lacks it. The result is empty when the function is missing,
// the call fails or no name comes back.
std::wstring CurrentThreadName() {
    using Fn = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    // Static, so the lookup happens once for the whole test run.
    static const auto get = BindSystemFunction<Fn>(L"kernel32.dll", "GetThreadDescription");
    PWSTR name = nullptr;
    if (!get || FAILED(get(GetCurrentThread(), &name)) || !name) return {};
    std::wstring s = name;
    // The system allocates the description, and the caller must release it with LocalFree.
    LocalFree(name);
    return s;
}

} // namespace

TEST(TaskPool, ResultArrivesOnTheUIThreadFromANamedThreadWithCom) {
    auto sync = std::make_shared<TUISynchronizer>();
    TTaskPool pool(2);
    // The namer must be installed before Run for the thread name to be set; the expected name is
    // "TTask." followed by the task's name.
    pool.SetThreadNamer(&TTaskPool::NameCurrentThread);
    const DWORD ui = GetCurrentThreadId();
    DWORD workOn = 0, doneOn = 0;
    std::wstring threadName;
    HRESULT com = E_FAIL;
    int result = 0;
    auto task = pool.Run(
        L"Autoruns", sync,
        [&](std::stop_token) {
            workOn = GetCurrentThreadId();
            threadName = CurrentThreadName();
            // CoInitializeEx returns S_FALSE when the thread already has COM in the same
            // apartment. Getting S_FALSE proves the pool set up multithreaded COM before the work
            // ran.
            com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            // Every successful call, including S_FALSE, must be balanced by CoUninitialize.
            if (SUCCEEDED(com)) CoUninitialize();
            return 6 * 7;
        },
        [&](int r) {
            doneOn = GetCurrentThreadId();
            result = r;
        });
    // Without pumping, the delivery posted to the UI thread never runs and Finished would time
    // out.
    ASSERT_TRUE(PumpUntil([&] { return task->Finished(); }));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(doneOn, ui);
    EXPECT_NE(workOn, ui);
    EXPECT_EQ(threadName, L"TTask.Autoruns");
    EXPECT_EQ(com, S_FALSE) << "COM is already initialised for the task";

    // Work that returns void pairs with a handler taking no arguments.
    bool voidDone = false;
    auto plain = pool.Run(
        L"Plain", sync, [](std::stop_token) {}, [&] { voidDone = true; });
    ASSERT_TRUE(PumpUntil([&] { return plain->Finished(); }));
    EXPECT_TRUE(voidDone);
}

TEST(TaskPool, ExceptionsOfWorkAndDeliveryReachTheHook) {
    THookCapture hook;
    auto sync = std::make_shared<TUISynchronizer>();
    // One thread runs the two tasks in submission order, which fixes the order of the hook's
    // lines.
    TTaskPool pool(1);
    bool delivered = false;
    auto broken = pool.Run(
        L"Broken", sync, [](std::stop_token) -> int { throw std::runtime_error("no data"); },
        [&](int) { delivered = true; });
    auto failing = pool.Run(
        L"Failing", sync, [](std::stop_token) { return 1; },
        [](int) { throw std::logic_error("bad result"); });
    ASSERT_TRUE(PumpUntil([&] { return broken->Finished() && failing->Finished(); }));
    // Work that throws skips delivery; its exception is reported as "TTask.<name>: <message>".
    EXPECT_FALSE(delivered);
    const auto lines = hook.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"TTask.Broken: no data");
    EXPECT_EQ(lines[1], L"TTask.Failing: bad result");
}

TEST(TaskPool, CancelledOrDestroyedPoolNeverDeliversNorDeadlocks) {
    auto sync = std::make_shared<TUISynchronizer>();
    std::atomic<bool> delivered{false};
    // One thread, so "Queued" cannot start until "Waiting" has ended.
    auto pool = std::make_unique<TTaskPool>(1);
    // The task waits for its cancellation; the task queued behind it runs afterwards.
    auto waiting = pool->Run(
        L"Waiting", sync,
        [](std::stop_token st) {
            // Only Cancel ends this loop; the work polls its stop token every 5 ms.
            while (!st.stop_requested())
                Sleep(5);
            return 1;
        },
        [&](int) { delivered = true; });
    std::atomic<bool> secondRan{false};
    // The overload without a synchronizer has no delivery step.
    auto queued = pool->Run(L"Queued", [&](std::stop_token) { secondRan = true; });
    // Gives the worker time to enter "Waiting" before it is cancelled.
    Sleep(50);
    waiting->Cancel();
    // The UI thread is not pumped here, so finishing must not depend on delivering the cancelled
    // task's result (checked at the end through delivered).
    waiting->Wait();
    EXPECT_TRUE(waiting->Finished());

    // A task blocked in its delivery while the UI thread is not serving it: destroying the pool cancels it.
    std::atomic<bool> inWork{false};
    // The work returns at once, but its delivery cannot run because the UI thread is not pumped
    // before the pool is reset.
    auto blocked = pool->Run(
        L"Blocked", sync,
        [&](std::stop_token) {
            inWork = true;
            return 2;
        },
        [&](int) { delivered = true; });
    std::atomic<bool> droppedRan{false};
    auto dropped = pool->Run(L"Dropped", [&](std::stop_token) { droppedRan = true; });
    // Waits until the work has started (or the task has somehow finished) so the reset below meets
    // a task already past its work.
    while (!inWork && !blocked->Finished())
        Sleep(5);
    Sleep(50);
    // Destroying the pool must cancel the task stuck in delivery and drop the unstarted one
    // without waiting on the UI thread.
    pool.reset();
    EXPECT_TRUE(blocked->Finished());
    EXPECT_TRUE(dropped->Finished());
    EXPECT_FALSE(droppedRan) << "a task that had not started when the pool went is dropped";
    // Any message still posted for the dead tasks is processed here; delivered staying false shows
    // none of them delivers late.
    PumpFor(50);
    EXPECT_FALSE(delivered);
    EXPECT_TRUE(secondRan);
}

TEST(TaskPool, ThreadsStartWithWorkUpToTheSizeAndEndWhenIdle) {
    // At most two threads; a thread that stays idle for 200 ms ends.
    TTaskPool pool(2, std::chrono::milliseconds(200));
    // Threads are created only when work arrives.
    EXPECT_EQ(pool.ThreadCount(), 0u);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> ran{0};
    // Each task blocks on the shared future, so none can finish and free a thread before the count
    // is checked.
    auto blocked = [&](std::stop_token) {
        released.wait();
        ++ran;
    };
    auto a = pool.Run(L"a", blocked);
    auto b = pool.Run(L"b", blocked);
    auto c = pool.Run(L"c", blocked);
    EXPECT_EQ(pool.ThreadCount(), 2u); // the third waits for one of them
    release.set_value();
    for (const auto& t : {a, b, c})
        t->Wait();
    EXPECT_EQ(ran, 3);

    // Polls every 20 ms, for at most 10 s, until the idle timeout has ended both threads.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pool.ThreadCount() && std::chrono::steady_clock::now() < deadline)
        Sleep(20);
    EXPECT_EQ(pool.ThreadCount(), 0u);
    // Work after the idle end starts a thread again.
    auto d = pool.Run(L"d", [&](std::stop_token) { ++ran; });
    d->Wait();
    EXPECT_EQ(ran, 4);
}
