#pragma once
// The EDID facts of the desktop's monitors for the monitor tree and the monitor layout view. The system keeps
// them in the registry under every instance of each display device: a walk that may stall, so it runs on a
// background task and its result reaches the window afterwards. The window shows the monitors at once and
// adds the names and screen sizes when they arrive.
#include <functional>
#include <memory>
#include <vector>
#include "core/system/SystemInventory.h"
#include "core/windows/MonitorLayout.h"
#include "ui/tasks/TaskPool.h"
#include "ui/tasks/UISynchronizer.h"

namespace vantora {

class TMonitorEdidReader {
public:
    TMonitorEdidReader();
    // Abandons a reading still running; OnRead is not called after this.
    ~TMonitorEdidReader();
    TMonitorEdidReader(const TMonitorEdidReader&) = delete;
    TMonitorEdidReader& operator=(const TMonitorEdidReader&) = delete;

    // Starts a reading (the one still running is abandoned); OnRead runs on the UI thread when it is done.
    void Read();
    bool Reading() const noexcept { return FTask && !FTask->Finished(); }
    // The last reading's facts applied to the monitors (nothing before the first reading ends).
    void Apply(std::vector<TMonitorFacts>& AMonitors) const { ApplyMonitorEdids(AMonitors, FEdids); }

    std::function<void()> OnRead;

private:
    std::shared_ptr<TUISynchronizer> FSync;
    TTaskPool FPool{1};
    std::shared_ptr<TTask> FTask;
    std::vector<TSIMonitor> FEdids;
};

} // namespace vantora
