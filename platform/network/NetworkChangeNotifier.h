#pragma once
// Reports changes of the machine's IP addresses on the UI thread, from a watch thread of its own.
//
// The thread waits on the system's address-change notification. Where the platform signals it at once,
// change or not (Wine's does), the thread falls back to comparing the address list every few seconds, so
// that it never spins; it then sleeps between two reads and costs nothing while nothing changes.
#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <atomic>
#include <thread>
#include "core/base/Synchronizer.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

class TNetworkChangeNotifier {
public:
    static constexpr std::uint32_t DefaultPollMs = 5000;
    using TOnChange = std::function<void(TNetworkChangeNotifier& ASender, std::uint32_t ARes)>;

    // Starts the watch thread; AOnChange runs on the UI thread through ASync (ARes: the notification's
    // result, 0 for a change found by polling).
    TNetworkChangeNotifier(ISynchronizer* ASync, TOnChange AOnChange, std::uint32_t APollMs = DefaultPollMs);
    // Ends the watch thread and waits for it (a pending hand-over is abandoned).
    ~TNetworkChangeNotifier();
    TNetworkChangeNotifier(const TNetworkChangeNotifier&) = delete;
    TNetworkChangeNotifier& operator=(const TNetworkChangeNotifier&) = delete;

    DWORD GetThreadId() const noexcept { return FThreadId; }
    // The thread gave up on the notification and compares the address list instead.
    bool Polling() const noexcept { return FPolling; }

private:
    void Watch(std::stop_token AStop);
    // Waits for a notification; false when the platform cannot give one that waits.
    bool WaitForNotification(std::stop_token AStop, bool& AChanged);
    void Raise(std::uint32_t ARes, std::stop_token AStop);

    ISynchronizer* FSync;
    TOnChange FOnChange;
    std::uint32_t FPollMs;
    TKernelHandle FStopEvent;
    std::atomic<DWORD> FThreadId{0};
    std::atomic<bool> FPolling{false};
    std::jthread FThread;
};

} // namespace vantora
