#pragma once
// What every monitor thread of the engine shares: its lock, its OnInterval event raised through the hand-over
// after each pass, and the loop's properties. TSelf provides RefreshData(), one pass that takes FLock.
//
// A derived monitor calls StopThread() first thing in its destructor: the loop's thread runs TSelf's pass,
// which must not outlive TSelf's members.
#include "core/base/MonitorLoop.h"
#include "core/base/Synchronizer.h"
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>

namespace vantora {

template <typename TSelf> class TMonitorThread {
public:
    using TNotifyEvent = std::function<void(TSelf& Sender)>;

    TMonitorThread(const TMonitorThread&) = delete;
    TMonitorThread& operator=(const TMonitorThread&) = delete;

    // The thread is created suspended: configure the monitor, then Resume.
    void Resume() { FLoop.Resume(); }
    // Asks the thread to end without waiting for it.
    void Terminate() { FLoop.Terminate(); }
    bool Terminated() const { return FLoop.Terminated(); }

    std::uint32_t GetInterval() const { return FLoop.Interval(); }
    void SetInterval(std::uint32_t AValue) { FLoop.SetInterval(AValue); }
    // One pass per Resume when on.
    bool GetAutoSuspend() const { return FLoop.AutoSuspend(); }
    void SetAutoSuspend(bool AValue) { FLoop.SetAutoSuspend(AValue); }
    // No thread between auto-suspended passes (see TMonitorLoop::SetEndThreadWhileSuspended).
    void SetEndThreadWhileSuspended(bool AValue) { FLoop.SetEndThreadWhileSuspended(AValue); }

    void SetOnInterval(TNotifyEvent AHandler) {
        std::lock_guard lock(FLock);
        FOnInterval = std::move(AHandler);
    }

protected:
    TMonitorThread(const wchar_t* AName, ISynchronizer* ASync)
        : FLoop(
              AName, ASync, [this] { static_cast<TSelf*>(this)->RefreshData(); }, [this] { AfterPass(); }) {}
    ~TMonitorThread() { StopThread(); }

    // Clears OnInterval, ends the thread and waits for it (see TMonitorLoop::Stop).
    void StopThread() {
        {
            std::lock_guard lock(FLock);
            FOnInterval = nullptr;
        }
        FLoop.Stop();
    }

    // Set once the thread is asked to end: a long pass stops early.
    std::stop_token StopToken() const noexcept { return FLoop.StopToken(); }

    // The monitor's lock: held for a whole pass and by every public method.
    mutable std::mutex FLock;

private:
    void AfterPass() {
        TNotifyEvent handler;
        {
            std::lock_guard lock(FLock);
            handler = FOnInterval;
        }
        // The last step: the handler may destroy the monitor.
        if (handler) FLoop.HandOver([this, &handler] { handler(*static_cast<TSelf*>(this)); });
    }

    TNotifyEvent FOnInterval;
    TMonitorLoop FLoop;
};

} // namespace vantora
