#pragma once
// Hand-over implementations for tests of the monitors: a stand-in UI thread with a queue, and a direct one.
#include "core/base/Synchronizer.h"
#include "tests/support/Eventually.h"
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace vantora::test {

// Runs hand-overs on its own thread, one at a time, as the UI thread does. A hand-over waits in the queue
// until the "UI" runs it, and is abandoned when its stop token is requested first or at shutdown.
class TTestUiThread : public ISynchronizer {
public:
    TTestUiThread() : FThread([this] { Loop(); }) {}
    ~TTestUiThread() override {
        {
            std::lock_guard lock(FLock);
            FQuit = true;
        }
        FWake.notify_all();
        FThread.join();
    }

    bool Synchronize(const std::function<void()>& AProc, std::stop_token AStop) override {
        auto item = std::make_shared<TItem>();
        item->Proc = &AProc;
        std::unique_lock lock(FLock);
        if (FQuit || AStop.stop_requested()) return false;
        FQueue.push_back(item);
        ++FQueued;
        FWake.notify_all();
        // The stop token is polled: a stop callback can hang when it is destroyed while the stopping thread
        // still runs it (GCC 12's MinGW library).
        auto settled = [&] { return item->Done || (!item->Started && (AStop.stop_requested() || FQuit)); };
        while (!FWake.wait_for(lock, std::chrono::milliseconds(5), settled)) {
        }
        if (item->Done) return item->Ran;
        item->Abandoned = true;
        return false;
    }

    // Runs AProc on the stand-in UI thread and waits for it (for the test's own steps).
    void Run(const std::function<void()>& AProc) { Synchronize(AProc, {}); }

    // While blocked, the "UI" starts nothing from the queue (a busy UI thread).
    void SetBlocked(bool AValue) {
        std::lock_guard lock(FLock);
        FBlocked = AValue;
        FWake.notify_all();
    }

    std::thread::id Id() const { return FThread.get_id(); }
    // Hand-overs queued so far, run or not.
    int Queued() {
        std::lock_guard lock(FLock);
        return FQueued;
    }

private:
    struct TItem {
        const std::function<void()>* Proc = nullptr;
        bool Started = false, Done = false, Ran = false, Abandoned = false;
    };

    void Loop() {
        std::unique_lock lock(FLock);
        for (;;) {
            FWake.wait(lock, [&] { return FQuit || (!FBlocked && !FQueue.empty()); });
            if (FQuit) {
                for (auto& i : FQueue)
                    i->Done = true;
                FQueue.clear();
                FWake.notify_all();
                return;
            }
            auto item = FQueue.front();
            FQueue.pop_front();
            if (item->Abandoned) continue;
            item->Started = true;
            lock.unlock();
            try {
                (*item->Proc)();
            } catch (...) {
            }
            lock.lock();
            item->Done = item->Ran = true;
            FWake.notify_all();
        }
    }

    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<std::shared_ptr<TItem>> FQueue;
    bool FQuit = false, FBlocked = false;
    int FQueued = 0;
    std::thread FThread; // last: started once the rest is ready
};

// Runs every hand-over at once on the calling thread.
class TDirectSynchronizer : public ISynchronizer {
public:
    bool Synchronize(const std::function<void()>& AProc, std::stop_token AStop) override {
        if (AStop.stop_requested()) return false;
        AProc();
        return true;
    }
};

} // namespace vantora::test
