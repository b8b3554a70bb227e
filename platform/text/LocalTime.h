#pragma once
#include "core/text/DateTime.h"
#include <cstdint>

namespace vantora {

// A file time (UTC, 100-ns units since 1601) as a date-time, converted to local time with toLocal; 0 when
// the conversion fails.
TDateTime FileTimeToLocalDateTime(std::uint64_t fileTime, bool toLocal);

// The local date-time now.
TDateTime LocalNow();

} // namespace vantora
