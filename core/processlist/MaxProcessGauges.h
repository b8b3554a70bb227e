#pragma once
// The three gauges of the status header that name the busiest process of a pass: CPU, private memory and
// I/O. The I/O gauge's maximum grows with the largest I/O seen and never shrinks.
#include "core/text/LocaleFormat.h"
#include "core/process/ProcessRecord.h"
#include <cstdint>
#include <span>
#include <string>

namespace vantora {

struct TMaxGaugeView {
    std::uint32_t PID = 0;
    std::int64_t Progress = 0;
    std::wstring Text;
};

struct TMaxProcessIds {
    std::uint32_t CPU = 0, Memory = 0, IO = 0;
};

class TMaxProcessGauges {
public:
    // AIOMax: the I/O gauge's maximum at start.
    explicit TMaxProcessGauges(std::int64_t AIOMax = 100) : IOMax(AIOMax) {}

    // One pass. CPU always changes ("Idle" without the record of the busiest process); the memory and I/O
    // views change when the list holds the record of their process, and are emptied when the id is 0 (no
    // process above 0); MemoryFound and IOFound tell whether they changed.
    void Update(std::span<const TProcessRecord> ARecords, const TMaxProcessIds& AIds,
                std::uint64_t ATotalPhysical, const TLocaleFormat& ALocale = InvariantLocale());

    TMaxGaugeView CPU, Memory, IO;
    bool MemoryFound = false, IOFound = false;
    // Index of the busiest process's record, -1 when the list has none.
    std::int64_t MaxCPUIndex = -1;
    std::int64_t IOMax;
    std::wstring IOHint; // set when the maximum grows
};

} // namespace vantora
