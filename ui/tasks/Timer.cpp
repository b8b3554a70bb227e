#include "ui/tasks/Timer.h"
#include <unordered_map>
#include "core/base/ExceptionHook.h"

namespace vantora {

namespace {

// Thread timers: the system hands out the identifiers, the map finds the object. A WM_TIMER that was
// already queued when its timer stopped finds nothing and is dropped.
std::unordered_map<UINT_PTR, TTimer*>& Timers() {
    static std::unordered_map<UINT_PTR, TTimer*> map;
    return map;
}

} // namespace

TTimer::TTimer(UINT AIntervalMs, bool AOneShot) : FInterval(AIntervalMs), FOneShot(AOneShot) {}

TTimer::~TTimer() {
    Stop();
}

void TTimer::Start() {
    Stop();
    if (FInterval == 0) return;
    FId = SetTimer(nullptr, 0, FInterval, TimerProc);
    if (FId) Timers()[FId] = this;
}

void TTimer::Stop() {
    if (!FId) return;
    KillTimer(nullptr, FId);
    Timers().erase(FId);
    FId = 0;
}

void TTimer::SetEnabled(bool AEnabled) {
    if (AEnabled == Enabled()) return;
    if (AEnabled)
        Start();
    else
        Stop();
}

void TTimer::SetInterval(UINT AIntervalMs) {
    if (AIntervalMs == FInterval) return;
    FInterval = AIntervalMs;
    if (Enabled() || FInterval == 0) Start();
}

void TTimer::Restart() {
    Start();
}

void CALLBACK TTimer::TimerProc(HWND, UINT, UINT_PTR AId, DWORD) {
    auto& map = Timers();
    auto it = map.find(AId);
    if (it == map.end()) {
        KillTimer(nullptr, AId);
        return;
    }
    TTimer* t = it->second;
    if (t->FOneShot) t->Stop();
    // A copy: the handler may destroy the timer, and with it OnTimer.
    auto handler = t->OnTimer;
    if (handler) RunGuarded(L"TTimer", handler);
}

} // namespace vantora
