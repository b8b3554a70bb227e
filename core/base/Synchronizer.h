#pragma once
// The hand-over of work from a worker thread to the UI thread. The engine's monitors raise their events
// through this interface and the UI layer implements it, so neither layer includes the other.
#include <functional>
#include <stop_token>

namespace vantora {

class ISynchronizer {
public:
    virtual ~ISynchronizer() = default;

    // Runs AProc on the UI thread and returns once AProc has returned (an exception it throws is reported
    // on the UI thread and does not come back here). Returns false without running AProc when the hand-over
    // is abandoned: the UI side is shutting down, or AStop is requested before AProc has started. A
    // hand-over that has started is always waited for, since AProc may use the caller's data. Called on
    // the UI thread itself, AProc runs at once.
    virtual bool Synchronize(const std::function<void()>& AProc, std::stop_token AStop = {}) = 0;
};

} // namespace vantora
