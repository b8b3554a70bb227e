#pragma once
// One kernel handle of a process.
#include "core/base/NativeUInt.h"
#include <cstdint>
#include <string>

namespace vantora {

struct THandleRecord {
    std::uint32_t PID = 0; // owning process
    // The full handle value. Handle values above 65535 are common in busy processes; a value cut to 16 bits
    // would name a different handle, and closing it would close the wrong object.
    NativeUInt Handle = 0;
    std::int32_t Typ = 0;         // object type number
    std::uint32_t Access = 0;     // granted access mask
    std::uint32_t Address = 0;    // not filled
    std::uint32_t Attributes = 0; // handle attribute bits
    std::wstring Name;            // object name
    std::wstring TypeName;        // object type name
    std::int64_t FilePos = -1;    // position of a file object; -1 when unknown
    bool _Exists = false;         // engine-internal: seen in the current pass
    std::wstring _ProcessName;    // owner's name, filled by the system-wide scans
};

} // namespace vantora
