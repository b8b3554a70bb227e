#include "core/base/MonitorLoop.h"
#include "core/base/ExceptionHook.h"
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace vantora {

// Everything the worker touches lives here and is shared with it, so a loop that is left to run out after its
// owner was destroyed still has valid state to finish with.
struct TMonitorLoop::TState {
    std::wstring Name;
    ISynchronizer* Sync = nullptr;
    TProc Pass, AfterPass;

    mutable std::mutex Lock;
    // Waits watch Terminated rather than the stop token: waking a wait through the token registers a stop
    // callback, and with GCC 12's MinGW library a stop callback destroyed while the stopping thread still
    // finishes running it can hang for ever.
    std::condition_variable Wake;
    bool Terminated = false;
    std::stop_source Stop; // for the hand-over only
    std::thread Thread;
    bool Started = false;
    bool Suspended = false;       // waiting for Resume in auto-suspend mode
    bool ResumeRequested = false; // a Resume not yet consumed by an auto-suspend wait
    std::uint32_t Interval = 1000;
    std::uint64_t IntervalVersion = 0;
    bool AutoSuspend = false;
    bool SkipSuspend = false; // the next auto-suspend wait is an interval wait
    bool EndThreadWhileSuspended = false;
    bool Ended = false; // the thread ended while suspended; Resume starts another
    // The thread that runs a hand-over of this loop right now (the UI thread), so that Stop knows when it is
    // called from inside the event handler.
    std::atomic<std::thread::id> HandOverThread{};
};

TMonitorLoop::TMonitorLoop(std::wstring AName, ISynchronizer* ASync, TProc APass, TProc AAfterPass)
    : FState(std::make_shared<TState>()) {
    FState->Name = std::move(AName);
    FState->Sync = ASync;
    FState->Pass = std::move(APass);
    FState->AfterPass = std::move(AAfterPass);
}

TMonitorLoop::~TMonitorLoop() {
    Stop();
}

namespace {

std::function<void(const std::wstring&)>& ThreadStartHook() {
    static std::function<void(const std::wstring&)> hook;
    return hook;
}

} // namespace

void SetMonitorThreadStartHook(std::function<void(const std::wstring& AName)> AHook) {
    ThreadStartHook() = std::move(AHook);
}

void TMonitorLoop::Run(std::shared_ptr<TState> s) {
    using namespace std::chrono;
    if (const auto hook = ThreadStartHook()) RunGuarded(s->Name, [&] { hook(s->Name); });
    auto terminated = [&] {
        std::lock_guard lock(s->Lock);
        return s->Terminated;
    };
    while (!terminated()) {
        if (s->Pass) RunGuarded(s->Name, s->Pass);
        if (terminated()) break;
        if (s->AfterPass) RunGuarded(s->Name, s->AfterPass);
        std::unique_lock lock(s->Lock);
        const bool skip = std::exchange(s->SkipSuspend, false);
        if (s->AutoSuspend && !skip) {
            if (s->EndThreadWhileSuspended && !s->ResumeRequested && !s->Terminated) {
                s->Suspended = true;
                s->Ended = true;
                return;
            }
            s->Suspended = true;
            s->Wake.wait(lock, [&] { return s->ResumeRequested || s->Terminated; });
            s->Suspended = false;
            s->ResumeRequested = false;
            continue;
        }
        s->ResumeRequested = false;
        const auto start = steady_clock::now();
        while (!s->Terminated) {
            const auto deadline = start + milliseconds(s->Interval);
            if (steady_clock::now() >= deadline) break;
            const std::uint64_t version = s->IntervalVersion;
            s->Wake.wait_until(lock, deadline,
                               [&] { return s->IntervalVersion != version || s->Terminated; });
        }
    }
}

void TMonitorLoop::Resume() {
    std::thread ended;
    std::lock_guard lock(FState->Lock);
    if (FState->Terminated) return;
    if (FState->Started && !FState->Ended) {
        FState->ResumeRequested = true;
        FState->Wake.notify_all();
        return;
    }
    // The thread that ended while suspended has returned from its loop already (it set Ended last, under
    // the lock); joining it takes no longer than its exit.
    ended = std::move(FState->Thread);
    if (ended.joinable()) ended.join();
    FState->Ended = false;
    FState->Suspended = false;
    FState->Thread = std::thread(&TMonitorLoop::Run, FState);
    FState->Started = true;
}

void TMonitorLoop::Terminate() noexcept {
    {
        std::lock_guard lock(FState->Lock);
        FState->Terminated = true;
    }
    FState->Wake.notify_all();
    FState->Stop.request_stop(); // abandons a hand-over that has not started
}

void TMonitorLoop::Stop() noexcept {
    Terminate();
    std::thread thread;
    {
        std::lock_guard lock(FState->Lock);
        thread = std::move(FState->Thread);
    }
    if (!thread.joinable()) return;
    const auto self = std::this_thread::get_id();
    if (thread.get_id() == self || FState->HandOverThread.load() == self)
        thread.detach(); // it holds its own reference to the state and stops after the current step
    else
        thread.join();
}

bool TMonitorLoop::Terminated() const noexcept {
    std::lock_guard lock(FState->Lock);
    return FState->Terminated;
}

bool TMonitorLoop::Suspended() const noexcept {
    std::lock_guard lock(FState->Lock);
    return !FState->Started || FState->Suspended;
}

std::uint32_t TMonitorLoop::Interval() const noexcept {
    std::lock_guard lock(FState->Lock);
    return FState->Interval;
}

void TMonitorLoop::SetInterval(std::uint32_t AMilliseconds) noexcept {
    std::lock_guard lock(FState->Lock);
    FState->Interval = AMilliseconds;
    ++FState->IntervalVersion;
    FState->Wake.notify_all();
}

bool TMonitorLoop::AutoSuspend() const noexcept {
    std::lock_guard lock(FState->Lock);
    return FState->AutoSuspend;
}

void TMonitorLoop::SetAutoSuspend(bool AValue) noexcept {
    std::lock_guard lock(FState->Lock);
    FState->AutoSuspend = AValue;
}

void TMonitorLoop::SetEndThreadWhileSuspended(bool AValue) noexcept {
    std::lock_guard lock(FState->Lock);
    FState->EndThreadWhileSuspended = AValue;
}

void TMonitorLoop::SkipNextSuspend() noexcept {
    std::lock_guard lock(FState->Lock);
    FState->SkipSuspend = true;
}

bool TMonitorLoop::HandOver(const TProc& AProc) {
    // A local reference: the owner (and this object) may be destroyed by the handler itself.
    const std::shared_ptr<TState> s = FState;
    const std::stop_token token = s->Stop.get_token();
    if (token.stop_requested()) return false;
    auto run = [&s, &AProc] {
        const auto previous = s->HandOverThread.exchange(std::this_thread::get_id());
        struct TRestore {
            TState& State;
            std::thread::id Previous;
            ~TRestore() { State.HandOverThread.store(Previous); }
        } restore{*s, previous};
        AProc();
    };
    if (!s->Sync) return RunGuarded(s->Name, run), true;
    return s->Sync->Synchronize(run, token);
}

std::stop_token TMonitorLoop::StopToken() const noexcept {
    return FState->Stop.get_token();
}

} // namespace vantora
