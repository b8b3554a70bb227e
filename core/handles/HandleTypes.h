#pragma once
// The object types a handle can refer to, by the numbers of the program's own type table and the names the
// system gives them. The system's type numbers differ between versions; a type is recognised by its name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

enum SYSTEM_HANDLE_TYPE : std::int32_t {
    OB_TYPE_UNKNOWN = 0,
    OB_TYPE_TYPE,
    OB_TYPE_DIRECTORY,
    OB_TYPE_SYMBOLIC_LINK,
    OB_TYPE_TOKEN,
    OB_TYPE_PROCESS,
    OB_TYPE_THREAD,
    OB_TYPE_JOB,
    OB_TYPE_DEBUG_OBJECT,
    OB_TYPE_EVENT,
    OB_TYPE_EVENT_PAIR,
    OB_TYPE_MUTANT,
    OB_TYPE_CALLBACK,
    OB_TYPE_SEMAPHORE,
    OB_TYPE_TIMER,
    OB_TYPE_PROFILE,
    OB_TYPE_KEYED_EVENT,
    OB_TYPE_WINDOWS_STATION,
    OB_TYPE_DESKTOP,
    OB_TYPE_SECTION,
    OB_TYPE_KEY,
    OB_TYPE_PORT,
    OB_TYPE_WAITABLE_PORT,
    OB_TYPE_ADAPTER,
    OB_TYPE_CONTROLLER,
    OB_TYPE_DEVICE,
    OB_TYPE_DRIVER,
    OB_TYPE_IOCOMPLETION,
    OB_TYPE_FILE,
    OB_TYPE_WMIGUID,
    OB_TYPE_COUNT
};

// A set of types: bit n for type n. The empty set lets every type through where a filter is taken.
using TSystemHandleTypes = std::uint32_t;
constexpr TSystemHandleTypes HandleTypeBit(std::int32_t ATyp) {
    return ATyp >= 0 && ATyp < 32 ? TSystemHandleTypes(1) << ATyp : 0;
}
constexpr bool HandleTypeWanted(TSystemHandleTypes ATypes, std::int32_t ATyp) {
    return ATypes == 0 || (HandleTypeBit(ATyp) & ATypes) != 0;
}

// The display name of a table type ("File"); for a number outside the table "Unknown type %d".
std::wstring HandleTypeName(std::int32_t ATyp);
// The table type whose name equals ASystemName without regard to case, or nothing for a name the table
// does not have.
std::optional<SYSTEM_HANDLE_TYPE> HandleTypeFromName(std::wstring_view ASystemName);

} // namespace vantora
