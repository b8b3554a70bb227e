#pragma once
// One module loaded by a watched process.
#include "core/base/NativeUInt.h"
#include "core/files/VersionInfo.h"
#include <cstdint>
#include <string>

namespace vantora {

struct TModuleRecord {
    std::wstring Name;            // file name
    std::wstring ImageName;       // full path
    std::uint32_t ImageSize = 0;  // size of the mapped image in bytes
    std::uint32_t EntryPoint = 0; // not filled by the engine
    NativeUInt BaseAddress = 0;
    TVersionInfo VersionInfo; // read only when the file exists
    std::int64_t Size = 0;    // file size in bytes, 0 when unknown
    bool _Exists = false;     // engine-internal: seen in the current pass
};

} // namespace vantora
