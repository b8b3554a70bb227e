/*
 * Maps between the program's service kinds, the service manager's raw type values and display
 * names through one table. Name lookup indexes that table by ordinal, so the table's order must
 * stay the enum's order.
 */
#include "core/services/ServiceType.h"

namespace vantora {

namespace {

struct TTypeInfo {
    TServiceType Type;
    std::uint32_t Raw;
    std::wstring_view Name;
};

// In ordinal order; the raw values are the service manager's.
constexpr TTypeInfo kTypes[] = {
    {TServiceType::svcUnknown, 0, L"Unknown"},
    {TServiceType::svcKernelDriver, 0x1, L"Kernel Driver"},
    {TServiceType::svcFileSystemDriver, 0x2, L"File System Driver"},
    {TServiceType::svcAdapter, 0x4, L"Adapter"},
    {TServiceType::svcRecognizerDriver, 0x8, L"Recognizer Driver"},
    {TServiceType::svcOwnProcess, 0x10, L"Own Process"},
    {TServiceType::svcSharedProcess, 0x20, L"Shared Process"},
    {TServiceType::svcDesktopInteractiveProcess, 0x100, L"Desktop Interactive Process"},
    {TServiceType::svcOwnInteractiveProcess, 0x110, L"Own Interactive Process"},
    {TServiceType::svcShareInteractiveProcess, 0x120, L"Share Interactive Process"},
};

} // namespace

// The Raw != 0 test keeps a raw 0 from matching svcUnknown's entry, so it falls to the final
// return like any unlisted value. Matching is exact: 0x30 is not in the table and gives
// svcUnknown.
TServiceType ServiceTypeFromRaw(std::uint32_t ARawType) {
    for (const auto& t : kTypes)
        if (t.Raw != 0 && t.Raw == ARawType) return t.Type;
    return TServiceType::svcUnknown;
}

// Example: a set with the kernel driver and own process kinds gives 0x1 | 0x10 = 0x11.
std::uint32_t ServiceManagerTypeMask(TServiceTypes ATypes) {
    std::uint32_t mask = 0;
    for (const auto& t : kTypes)
        if (ATypes.Contains(t.Type)) mask |= t.Raw;
    return mask;
}

std::wstring_view ServiceTypeName(TServiceType AType) {
    const auto i = static_cast<std::size_t>(AType);
    // An ordinal past the table's end falls back to the "Unknown" entry.
    return i < std::size(kTypes) ? kTypes[i].Name : kTypes[0].Name;
}

} // namespace vantora
