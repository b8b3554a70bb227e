#pragma once
// The kinds of service the service control manager knows, as the service list shows and filters them.
#include <cstdint>
#include <string_view>

namespace vantora {

// The order fixes the ordinal values 0-9, which are the bit numbers of TServiceTypes.
enum class TServiceType : std::uint8_t {
    svcUnknown,
    svcKernelDriver,
    svcFileSystemDriver,
    svcAdapter,
    svcRecognizerDriver,
    svcOwnProcess,
    svcSharedProcess,
    svcDesktopInteractiveProcess,
    svcOwnInteractiveProcess,
    svcShareInteractiveProcess,
};

// A set of service types: bit n stands for ordinal n. All ten types make 1023.
class TServiceTypes {
public:
    static constexpr std::uint16_t AllMask = 0x3FF;

    constexpr TServiceTypes() = default;
    constexpr explicit TServiceTypes(std::uint16_t AMask) : FMask(AMask & AllMask) {}
    static constexpr TServiceTypes All() { return TServiceTypes(AllMask); }

    constexpr bool Contains(TServiceType AType) const { return FMask & Bit(AType); }
    constexpr TServiceTypes& Include(TServiceType AType) {
        FMask |= Bit(AType);
        return *this;
    }
    constexpr TServiceTypes& Exclude(TServiceType AType) {
        FMask &= ~Bit(AType);
        return *this;
    }
    constexpr std::uint16_t Mask() const { return FMask; }
    constexpr bool operator==(const TServiceTypes&) const = default;

private:
    static constexpr std::uint16_t Bit(TServiceType t) {
        return std::uint16_t(1u << static_cast<unsigned>(t));
    }
    std::uint16_t FMask = 0;
};

// The current state of a service as the service manager reports it.
enum TServiceState : std::uint32_t {
    ssStopped = 1,
    ssStartPending = 2,
    ssStopPending = 3,
    ssRunning = 4,
    ssContinuePending = 5,
    ssPausePending = 6,
    ssPaused = 7,
};

// The raw service type of the service manager mapped to its kind; anything else (per-user service types
// included) is svcUnknown.
TServiceType ServiceTypeFromRaw(std::uint32_t ARawType);
// The service-manager type mask that enumerates the services of ATypes (svcUnknown adds nothing).
std::uint32_t ServiceManagerTypeMask(TServiceTypes ATypes);
// "Kernel Driver", "Own Process" ...
std::wstring_view ServiceTypeName(TServiceType AType);

} // namespace vantora
