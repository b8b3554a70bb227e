#pragma once
// The UI thread's side of ISynchronizer. A window that owns worker threads creates one, hands it to them,
// and shuts it down when it closes: hand-overs still waiting are abandoned then, and new ones refused, so a
// worker blocked in a hand-over never deadlocks the closing window that waits for it.
#include <windows.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include "core/base/Synchronizer.h"

namespace vantora {

class TUISynchronizer final : public ISynchronizer {
public:
    // Binds to the calling thread, which must be the UI thread and run a message loop.
    TUISynchronizer();
    ~TUISynchronizer() override;
    TUISynchronizer(const TUISynchronizer&) = delete;
    TUISynchronizer& operator=(const TUISynchronizer&) = delete;

    bool Synchronize(const std::function<void()>& AProc, std::stop_token AStop = {}) override;

    // Abandons the hand-overs that have not started and refuses new ones. Called on the UI thread when the
    // owning window closes; safe to call more than once.
    void Shutdown();
    bool IsShutDown() const;
    bool IsUIThread() const noexcept { return GetCurrentThreadId() == FThreadId; }

    struct TPending;

private:
    DWORD FThreadId;
    HWND FWindow;
    mutable std::mutex FLock;
    bool FShutDown = false;
    std::set<std::shared_ptr<TPending>> FPending;
};

} // namespace vantora
