#pragma once
// One service or driver as the service list monitor keeps it: a value record, copied whole to its users.
#include "core/text/DateTime.h"
#include "core/services/ServiceType.h"
#include "core/files/VersionInfo.h"
#include <cstdint>
#include <string>

namespace vantora {

struct TServiceRecord {
    std::wstring DependOnService; // dependency list entries joined with ","
    std::wstring DisplayName;
    std::wstring Name;       // the record's identity
    std::wstring CmdLine;    // the configured image path and arguments, normalised
    std::wstring ImageName;  // the image file found in CmdLine; " " when none could be derived
    std::wstring ObjectName; // the account it runs under; the driver object for drivers
    std::wstring Group;
    std::wstring Description;
    std::int32_t StartUp = 0; // 0 boot, 1 system, 2 automatic, 3 manual, 4 disabled
    bool Delayed = false;
    bool TriggerStart = false;
    std::uint32_t Status = 0; // TServiceState
    std::int32_t Tag = 0;
    std::int32_t ErrCtrl = 0;
    std::uint32_t PID = 0;
    std::uint32_t ControlsAccepted = 0;
    std::int64_t Size = 0;
    TDateTime Installed = 0; // last write of the service's registry key, UTC
    TDateTime Started = 0;   // filled by the views from the hosting process
    std::uint32_t _Typ = 0;
    TServiceType Typ = TServiceType::svcUnknown;
    TVersionInfo VersionInfo;
    bool New = false;
    bool _Exists = false;
    std::int32_t _ImageIndex = 0;
    bool _ForceRefresh = false;

    bool operator==(const TServiceRecord&) const = default;
};

} // namespace vantora
