#pragma once
// The performance-data library (pdh.dll), bound at run time. Under Wine it counts as missing: Wine's library
// aborts the whole process in PdhEnumObjectsW and PdhGetFormattedCounterArrayW, so the program behaves there
// as on a Windows without it.
#include "core/performance/PerfQuery.h"
#include <memory>

namespace vantora {

// The library is present with the functions a query needs (never under Wine).
bool PerformanceDataAvailable();

// One query of the library; without the library every operation fails quietly and CanCollect is false.
std::unique_ptr<IPerfQuery> CreatePdhQuery();

} // namespace vantora
