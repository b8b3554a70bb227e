#pragma once
// The rows handed out once per sample period for the sample file.
#include "core/text/DateTime.h"
#include <cstdint>
#include <string>
#include <vector>

namespace vantora {

struct TSampleRecord {
    std::uint32_t ID = 0; // process id; 0 for the whole-system row
    std::uint32_t SessionID = 0;
    std::wstring Name;
    double CPUUsage = 0;       // percent
    std::int64_t MemUsage = 0; // bytes
    TDateTime CreateTime = 0;
    std::wstring CommandLine;
};

using TSampleData = std::vector<TSampleRecord>;

enum TSampleMethod {
    smCurrent, // rows carry the last values
    smAverage, // rows carry averages over the sample period
};

} // namespace vantora
