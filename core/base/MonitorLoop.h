#pragma once
// The loop every background monitor runs: one pass, the hand-over of its event to the UI thread, then a wait
// of one interval (or, in auto-suspend mode, until the owner resumes it). The loop is created suspended: the
// owner configures the monitor and calls Resume, which starts the thread.
//
// Shutdown never deadlocks: Terminate only asks and returns; a hand-over that has not started when the loop
// is terminated is abandoned; and a monitor destroyed from inside its own event handler lets its thread run
// out on its own instead of waiting for it (the thread touches nothing of the monitor after that).
#include "core/base/Synchronizer.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace vantora {

// Runs on each loop's thread as it starts, with the loop's name: the program names its threads with it in
// debug mode. Set it before any loop starts and clear it after the last one ended.
void SetMonitorThreadStartHook(std::function<void(const std::wstring& AName)> AHook);

class TMonitorLoop {
public:
    using TProc = std::function<void()>;

    // APass runs once per pass on the worker; AAfterPass right after it, also on the worker, and usually
    // raises the monitor's event with HandOver. AName prefixes the reports of exceptions thrown by either.
    // ASync may be null: hand-overs then run directly on the worker.
    TMonitorLoop(std::wstring AName, ISynchronizer* ASync, TProc APass, TProc AAfterPass);
    ~TMonitorLoop();
    TMonitorLoop(const TMonitorLoop&) = delete;
    TMonitorLoop& operator=(const TMonitorLoop&) = delete;

    // Starts the thread on the first call; afterwards releases one more pass of an auto-suspended loop (a
    // resume that arrives during a pass is kept for the next wait, never lost).
    void Resume();
    // Asks the loop to end after the current step and returns at once.
    void Terminate() noexcept;
    // Terminate, then wait for the thread. Called from inside a hand-over of this loop (the owner destroyed
    // from its own event handler) it does not wait: the thread ends by itself once the handler returns.
    void Stop() noexcept;

    bool Terminated() const noexcept;
    // Not started yet, or auto-suspended and waiting for Resume.
    bool Suspended() const noexcept;

    std::uint32_t Interval() const noexcept;
    // Takes effect at once: a wait in progress is measured again against the new interval.
    void SetInterval(std::uint32_t AMilliseconds) noexcept;
    bool AutoSuspend() const noexcept;
    void SetAutoSuspend(bool AValue) noexcept;
    // In auto-suspend mode, the thread ends after each pass instead of waiting, and Resume starts a new one:
    // a monitor that passes rarely holds no thread (under Wine about 1 MB each) between its passes.
    void SetEndThreadWhileSuspended(bool AValue) noexcept;
    // The next auto-suspend wait becomes one interval wait instead: a monitor whose first pass only lays
    // down baselines takes its second pass one interval later without a Resume.
    void SkipNextSuspend() noexcept;

    // Runs AProc on the UI thread and waits for it; false when the hand-over was abandoned (terminated).
    // Only for the loop's own worker, as the last step of AAfterPass: the handler may have destroyed the
    // owner, so nothing of the owner may be touched after it returns.
    bool HandOver(const TProc& AProc);

    std::stop_token StopToken() const noexcept;

private:
    struct TState;
    static void Run(std::shared_ptr<TState> AState);
    std::shared_ptr<TState> FState;
};

} // namespace vantora
