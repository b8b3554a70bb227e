#pragma once
// One thread of a watched process.
#include "core/text/DateTime.h"
#include "core/base/NativeUInt.h"
#include "core/base/Sample.h"
#include <cstdint>
#include <string>

namespace vantora {

struct TThreadRecord {
    // For the idle pseudo-process, whose threads all have id 0, the thread's position in the snapshot, which
    // is the processor index.
    std::uint32_t ID = 0;
    NativeUInt Handle = 0;       // opened by the engine, 0 when the open failed; the engine closes it
    NativeUInt StartAddress = 0; // Win32 start address, else the snapshot's
    std::uint32_t ContextSwitchCount = 0;
    std::uint32_t State = 0;      // KTHREAD_STATE value
    std::uint32_t WaitReason = 0; // KWAIT_REASON value
    std::int32_t Priority = 0;
    std::int32_t BasePriority = 0;
    double CPUUsage = 0; // percent
    double MaxCPUUsage = 0;
    double AvgCPUUsage = 0;
    std::int64_t KernelTime = 0; // 100-ns units
    std::int64_t UserTime = 0;
    std::uint32_t WaitTime = 0; // clock ticks
    TDateTime CreateTime = 0;   // local
    TSample CPUTime;            // fed with KernelTime + UserTime
    TSample Cycles;
    std::wstring Text; // the thread text stored for this id
    std::wstring StartAddressString;
    std::wstring Description; // the system's thread description
    bool _Exists = false;     // engine-internal: seen in the current pass
};

} // namespace vantora
