#pragma once
// Background tasks on a small pool of threads. Threads start when work arrives and none is free, up to the
// pool's size, and end after a while without work: an idle program keeps no pool threads (under Wine each
// thread costs about a megabyte of private memory). A task's work runs with COM initialised for it and, in
// debug mode, on a thread named "TTask." plus the task name; its result reaches the UI thread through a
// synchronizer (run there while the task waits). Cancelling a task, or destroying the pool, abandons a
// delivery that has not started. Exceptions of the work and of the delivery go to the exception hook.
#include <chrono>
#include <condition_variable>
#include <list>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>
#include "core/base/ExceptionHook.h"
#include "core/base/Synchronizer.h"

namespace vantora {

class TTask {
public:
    explicit TTask(std::wstring AName) : FName(std::move(AName)) {}
    const std::wstring& Name() const noexcept { return FName; }
    // Asks the work to stop (it sees its stop token) and abandons a delivery that has not started.
    void Cancel() { FStop.request_stop(); }
    bool Cancelled() const noexcept { return FStop.stop_requested(); }
    bool Finished() const;
    // Blocks until the task has finished or was dropped. Not on the UI thread while the task may still
    // deliver to it.
    void Wait() const;

private:
    friend class TTaskPool;
    void MarkFinished();
    std::wstring FName;
    std::stop_source FStop;
    std::function<void(std::stop_token)> FWork;
    mutable std::mutex FLock;
    mutable std::condition_variable FDone;
    bool FFinished = false;
};

class TTaskPool {
public:
    // A thread without work for AIdleExit ends.
    static constexpr std::chrono::milliseconds kIdleExit{10000};
    explicit TTaskPool(unsigned AThreads = 2, std::chrono::milliseconds AIdleExit = kIdleExit);
    // Cancels every task, drops those that have not started and waits for the running ones.
    ~TTaskPool();
    TTaskPool(const TTaskPool&) = delete;
    TTaskPool& operator=(const TTaskPool&) = delete;

    // Names a thread for the debugger; set in debug mode only (NameCurrentThread, or the application's own
    // namer that also records the name). Empty: threads stay unnamed.
    using TThreadNamer = std::function<void(const std::wstring& AName)>;
    void SetThreadNamer(TThreadNamer ANamer);
    static void NameCurrentThread(const std::wstring& AName);

    // The threads running now (busy or waiting for work).
    std::size_t ThreadCount() const;

    // Queues AWork(stop token).
    std::shared_ptr<TTask> Run(std::wstring AName, std::function<void(std::stop_token)> AWork);

    // Queues AWork(stop token) -> R and hands its result to ADone(R) on the UI thread through ASync (ADone()
    // for work without a result). Nothing is delivered once the task was cancelled.
    template <typename Work, typename Done>
    std::shared_ptr<TTask> Run(std::wstring AName, std::shared_ptr<ISynchronizer> ASync, Work AWork,
                               Done ADone) {
        std::wstring place = L"TTask." + AName;
        return Run(std::move(AName), [sync = std::move(ASync), work = std::move(AWork),
                                      done = std::move(ADone), place](std::stop_token AStop) mutable {
            using R = std::invoke_result_t<Work&, std::stop_token>;
            if constexpr (std::is_void_v<R>) {
                work(AStop);
                if (!AStop.stop_requested())
                    sync->Synchronize([&] { RunGuarded(place, [&] { done(); }); }, AStop);
            } else {
                R result = work(AStop);
                if (!AStop.stop_requested())
                    sync->Synchronize([&] { RunGuarded(place, [&] { done(std::move(result)); }); }, AStop);
            }
        });
    }

private:
    struct TWorker {
        std::thread Thread;
        bool Ended = false; // its loop has returned and released the lock for good
    };
    void ThreadLoop(TWorker& ASelf);
    const unsigned FMaxThreads;
    const std::chrono::milliseconds FIdleExit;
    mutable std::mutex FLock;
    std::condition_variable FWake;
    std::deque<std::shared_ptr<TTask>> FQueue;
    std::vector<std::shared_ptr<TTask>> FRunning;
    TThreadNamer FNamer;
    bool FStopping = false;
    unsigned FIdle = 0; // threads waiting for work
    std::list<TWorker> FWorkers;
};

} // namespace vantora
