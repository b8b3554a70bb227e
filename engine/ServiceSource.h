#pragma once
// What the service list monitor asks of the system, behind an interface so that tests can drive a pass with
// services and failures of their own.
#include "core/text/DateTime.h"
#include "core/files/VersionInfo.h"
#include "platform/services/ServiceManager.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantora {

// The details of one service; a query that failed leaves its part empty.
struct TServiceDetails {
    std::optional<std::wstring> Description;
    std::optional<bool> Delayed;
    std::optional<bool> TriggerStart;
    std::optional<TServiceConfig> Config;
    std::optional<std::uint32_t> ControlsAccepted;
    std::optional<std::uint32_t> PID;
};

// The facts of an image file; what could not be read stays empty.
struct TServiceImageFacts {
    std::optional<TVersionInfo> VersionInfo;
    std::optional<std::int64_t> Size;
    std::optional<std::int32_t> ImageIndex;
};

class IServiceSource {
public:
    virtual ~IServiceSource() = default;

    // Opens the service manager for one pass (false when it cannot be opened); Close ends the pass.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // The services of the types in ATypeMask; nothing when the enumeration failed.
    virtual std::optional<std::vector<TServiceEntry>> Enumerate(std::uint32_t ATypeMask) = 0;
    // Nothing when the service cannot be opened.
    virtual std::optional<TServiceDetails> QueryDetails(const std::wstring& AName) = 0;
    // Last write of the service's registry key (UTC); nothing when the key cannot be opened.
    virtual std::optional<TDateTime> InstalledTime(const std::wstring& AName) = 0;

    virtual bool IsFile(const std::wstring& APath) = 0;
    virtual TServiceImageFacts ReadImageFacts(const std::wstring& APath) = 0;
    // The Windows folder with a trailing delimiter.
    virtual std::wstring WindowsDirectory() = 0;
    // The icon index every new record starts with.
    virtual std::int32_t DefaultImageIndex() = 0;
};

// The service manager, registry and file system of this machine.
std::unique_ptr<IServiceSource> CreateSystemServiceSource();

} // namespace vantora
