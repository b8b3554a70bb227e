#pragma once
// A timer of the UI thread. A one-shot timer disables itself before its handler runs; changing the interval
// of a running timer starts it over; the handler may stop, restart or destroy its own timer.
#include <windows.h>
#include <functional>

namespace vantora {

class TTimer {
public:
    explicit TTimer(UINT AIntervalMs = 1000, bool AOneShot = false);
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const noexcept { return FId != 0; }
    void SetEnabled(bool AEnabled);
    UINT Interval() const noexcept { return FInterval; }
    void SetInterval(UINT AIntervalMs);
    bool OneShot() const noexcept { return FOneShot; }
    void SetOneShot(bool AOneShot) { FOneShot = AOneShot; }
    // Starts the interval over from now (a filter waits for the last keystroke this way).
    void Restart();

    std::function<void()> OnTimer;

private:
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR AId, DWORD);
    void Start();
    void Stop();
    UINT FInterval;
    bool FOneShot;
    UINT_PTR FId = 0;
};

} // namespace vantora
