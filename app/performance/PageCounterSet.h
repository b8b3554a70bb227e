#pragma once
// The counters the Performance, Disk I/O and GPU pages read, added to the counter monitor once at start and
// read back by the same paths.
#include <functional>
#include <string>
#include "core/performance/PageCounters.h"

namespace vantora {

class TPerfMonThread;

// "Processor" where that object exists, otherwise "Processor Information".
std::wstring ProcessorObjectName(const TPerfMonThread& AMonitor);

// The GPU engine counter exists: the GPU page, its card and the GPU indicator show.
bool GpuCountersExist(const TPerfMonThread& AMonitor);

// Adds every page counter in order, journalling each as "Perf counter \"<path>\"..." followed by "OK" or
// "FAILED (0x%x)" on the same line (AJournal with ANewLine false continues the last line).
void AddPageCounters(TPerfMonThread& AMonitor,
                     const std::function<void(const std::wstring& AText, bool ANewLine)>& AJournal);

// The paths the pages read: made once per monitor, so that no tick builds a path.
const TPageCounterPaths& PageCounterPathsOf(const TPerfMonThread& AMonitor);

} // namespace vantora
