#pragma once
// Turns the system's own performance-counter providers back on where they were switched off: a provider
// whose "Performance" key holds "Disable Performance Counters" delivers nothing to the counter monitor.
#include <windows.h>
#include <string>
#include <vector>

namespace vantora {

// For each of "PerfDisk", "PerfNet", "PerfOS" and "PerfProc": when "<AServices>\<name>\Performance" under
// ARoot opens and holds the value "Disable Performance Counters" with anything but 0, 0 is written to it.
// A key or value that is absent stays absent. Returns the providers that were switched back on.
std::vector<std::wstring>
ReenablePerformanceCounters(HKEY ARoot = HKEY_LOCAL_MACHINE,
                            const std::wstring& AServices = L"SYSTEM\\CurrentControlSet\\Services");

} // namespace vantora
