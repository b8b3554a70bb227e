/*
 * Maps the program's object type numbers to system type names and back, through one name table
 * indexed by the enum value.
 */
#include "core/handles/HandleTypes.h"
#include "core/text/CaseFold.h"
#include <array>

namespace vantora {

namespace {
// The order must match SYSTEM_HANDLE_TYPE: entry n is the name of type n, and the array size ties
// the count to OB_TYPE_COUNT.
constexpr std::array<std::wstring_view, OB_TYPE_COUNT> kTypeNames = {
    L"Unknown",    L"Type",      L"Directory",   L"SymbolicLink", L"Token",        L"Process",
    L"Thread",     L"Job",       L"DebugObject", L"Event",        L"EventPair",    L"Mutant",
    L"Callback",   L"Semaphore", L"Timer",       L"Profile",      L"KeyedEvent",   L"WindowStation",
    L"Desktop",    L"Section",   L"Key",         L"Port",         L"WaitablePort", L"Adapter",
    L"Controller", L"Device",    L"Driver",      L"IOCompletion", L"File",         L"WMIGUID",
};
} // namespace

std::wstring HandleTypeName(std::int32_t ATyp) {
    if (ATyp >= 0 && ATyp < OB_TYPE_COUNT) return std::wstring(kTypeNames[static_cast<std::size_t>(ATyp)]);
    // Negative or too-large numbers get a generated name, such as "Unknown type 31".
    return L"Unknown type " + std::to_wstring(ATyp);
}

std::optional<SYSTEM_HANDLE_TYPE> HandleTypeFromName(std::wstring_view ASystemName) {
    // A linear search in table order; "Unknown" itself maps back to OB_TYPE_UNKNOWN.
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (SameTextNoCase(kTypeNames[i], ASystemName)) return static_cast<SYSTEM_HANDLE_TYPE>(i);
    return std::nullopt;
}

} // namespace vantora
