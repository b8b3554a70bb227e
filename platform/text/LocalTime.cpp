#include "platform/text/LocalTime.h"
#include <windows.h>

namespace vantora {

TDateTime FileTimeToLocalDateTime(std::uint64_t fileTime, bool toLocal) {
    if (!toLocal) return FileTimeToDateTime(fileTime);
    FILETIME ft{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
    SYSTEMTIME utc, local;
    // Through the time-zone rules of that date, not today's offset: summer times stay right in winter.
    if (!::FileTimeToSystemTime(&ft, &utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return 0;
    TDateTimeParts parts{local.wYear,   local.wMonth,  local.wDay,         local.wHour,
                         local.wMinute, local.wSecond, local.wMilliseconds};
    return TryEncodeDateTime(parts).value_or(0);
}

TDateTime LocalNow() {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    return TryEncodeDateTime({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds})
        .value_or(0);
}

} // namespace vantora
