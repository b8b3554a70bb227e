/*
 * Finds, in one pass over the records, the records of the CPU, memory and I/O ids the monitor
 * reports, and turns each into a gauge's progress and text. The CPU record's index is kept and
 * read after the loop, while memory and I/O are filled inside it. The found flags are reset first
 * and preset for id 0, so each id is taken from its first matching record only.
 */
#include "core/processlist/MaxProcessGauges.h"
#include "core/text/Format.h"
#include "core/base/Rounding.h"

namespace vantora {

void TMaxProcessGauges::Update(std::span<const TProcessRecord> ARecords, const TMaxProcessIds& AIds,
                               std::uint64_t ATotalPhysical, const TLocaleFormat& ALocale) {
    MaxCPUIndex = -1;
    MemoryFound = IOFound = false;
    // Id 0 is the monitor's "no process above 0", never the idle process: the gauges then show nothing.
    if (AIds.Memory == 0) Memory = {}, MemoryFound = true;
    if (AIds.IO == 0) IO = {}, IOFound = true;
    for (std::size_t i = 0; i < ARecords.size(); ++i) {
        const TProcessRecord& r = ARecords[i];
        if (r.PID == 0) continue;
        if (r.PID == AIds.CPU && MaxCPUIndex < 0) MaxCPUIndex = static_cast<std::int64_t>(i);
        if (r.PID == AIds.Memory && !MemoryFound) {
            MemoryFound = true;
            const auto bytes = static_cast<double>(r.VMCounters.PrivatePageCount);
            Memory.PID = r.PID;
            // Share of physical memory in percent: 2 GiB private of 8 GiB gives 25; with a total
            // of 0 the progress is 0 instead of a division by zero.
            Memory.Progress =
                ATotalPhysical ? RoundHalfEven(bytes / static_cast<double>(ATotalPhysical) * 100) : 0;
            Memory.Text = r.Name + L": " + FormatSize(bytes, ALocale);
        }
        if (r.PID == AIds.IO && !IOFound) {
            IOFound = true;
            const TProcessPerformanceRecord& p = r.Performance;
            const double io = p.IOReadUsage.Delta + p.IOWriteUsage.Delta + p.IOOtherUsage.Delta;
            // The summed delta is divided by 100 before rounding, so 12345 becomes 123 (123.45
            // rounded half to even).
            const std::int64_t scaled = RoundHalfEven(io / 100);
            if (scaled > IOMax) {
                IOMax = scaled;
                IOHint = L"Max I/O process (" + r.Name + L": " + FormatSize(io, ALocale);
            }
            IO.PID = r.PID;
            IO.Progress = scaled;
            IO.Text = r.Name + L": " + FormatSize(io, ALocale);
        }
    }
    CPU.PID = AIds.CPU;
    if (MaxCPUIndex >= 0) {
        const TProcessRecord& r = ARecords[static_cast<std::size_t>(MaxCPUIndex)];
        const double usage = r.Performance.CPUUsage.Value;
        CPU.Progress = RoundHalfEven(usage);
        CPU.Text = r.Name + L": " + FormatFixed2(usage, ALocale) + L"%";
    } else {
        CPU.Progress = 0;
        CPU.Text = L"Idle";
    }
}

} // namespace vantora
