/*
 * Names the performance counters the pages read and adds them to the counter monitor. It journals
 * each addition as one line, with the path first and then the outcome. The path set is built once
 * per monitor from the processor object name and cached for the life of the program.
 */
#include "app/performance/PageCounterSet.h"
#include <cstdio>
#include <map>
#include "engine/PerfMon.h"

namespace vantora {

std::wstring ProcessorObjectName(const TPerfMonThread& AMonitor) {
    return AMonitor.CounterExists(L"Processor") ? L"Processor" : L"Processor Information";
}

bool GpuCountersExist(const TPerfMonThread& AMonitor) {
    return AMonitor.CounterExists(kGpuUsageCounter);
}

const TPageCounterPaths& PageCounterPathsOf(const TPerfMonThread& AMonitor) {
    // One set per monitor (the processor object is a fact of the machine); UI thread only.
    static std::map<const TPerfMonThread*, TPageCounterPaths> paths;
    // The cache is keyed by the monitor's address. std::map never moves its nodes, so the returned
    // reference stays valid as other monitors are added.
    auto found = paths.find(&AMonitor);
    if (found == paths.end())
        found = paths.emplace(&AMonitor, PageCounterPaths(ProcessorObjectName(AMonitor))).first;
    return found->second;
}

void AddPageCounters(TPerfMonThread& AMonitor,
                     const std::function<void(const std::wstring& AText, bool ANewLine)>& AJournal) {
    for (const std::wstring& path : PageCounterPathsOf(AMonitor)) {
        AJournal(L"Perf counter \"" + path + L"\"...", true);
        const TPdhStatus status = AMonitor.AddCounter(path);
        wchar_t result[32];
        // A status of 0 is taken as success. The failure text fits the buffer with room to spare:
        // even eight hex digits give 19 characters.
        if (status == 0)
            std::swprintf(result, 32, L"OK");
        else
            std::swprintf(result, 32, L"FAILED (0x%x)", static_cast<unsigned>(status));
        AJournal(result, false);
    }
}

} // namespace vantora
