#include "app/windowtools/MonitorEdids.h"
#include "app/windowtools/WindowTools.h"
#include "platform/system/SystemDevices.h"

namespace vantora {

TMonitorEdidReader::TMonitorEdidReader() : FSync(std::make_shared<TUISynchronizer>()) {}

TMonitorEdidReader::~TMonitorEdidReader() {
    FSync->Shutdown();
    if (FTask) FTask->Cancel();
}

void TMonitorEdidReader::Read() {
    if (FTask) FTask->Cancel();
    // The source is taken now, on the UI thread: the hooks belong to it.
    std::function<std::vector<TSIMonitor>()> source = WindowToolsHooks().MonitorEdids;
    if (!source) source = DisplayMonitors;
    FTask = FPool.Run(
        L"MonitorEdids", FSync, [source = std::move(source)](std::stop_token) { return source(); },
        [this](std::vector<TSIMonitor> AEdids) {
            FEdids = std::move(AEdids);
            if (OnRead) OnRead();
        });
}

} // namespace vantora
