#pragma once
// The native handle queries: the kernel's handle tables, duplicating a handle of another process into this
// one, and what can be asked of a duplicate (type name, object name, file name, position and device). Each
// routine returns what it found or nothing; none of them decides whether a query is safe to make (the name
// query worker and its rules do).
#include "core/handles/HandleTable.h"
#include "platform/base/NativeApi.h"
#include "platform/base/UniqueHandle.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace vantora {

// The pointer width of this build's tables.
inline constexpr TPointerWidth kOwnTableWidth = sizeof(void*) == 8 ? pw64 : pw32;

// Reads one of the kernel's handle tables into a buffer kept between calls (grown while the system says it
// is too small, never shrunk).
class THandleTableQuery {
public:
    // Every handle of every process (the extended system-wide table); false when the query failed.
    bool ReadSystem(std::vector<THandleTableEntry>& AOut);
    // The older system-wide table (16-bit owner ids and handle values).
    bool ReadLegacy(std::vector<THandleTableEntry>& AOut);
    // The handles of one process through its own snapshot (the process handle needs query rights). False
    // where the system lacks the snapshot (Wine, Windows before 8) or the query failed; LastStatus tells.
    bool ReadProcess(HANDLE AProcess, std::uint32_t APid, std::vector<THandleTableEntry>& AOut);
    TNtStatus LastStatus() const noexcept { return FStatus; }

private:
    bool Query(ULONG AClass, HANDLE AProcess, std::size_t AFirstSize);
    std::vector<std::uint64_t> FBuffer; // 8-byte aligned
    std::size_t FSize = 0;
    TNtStatus FStatus = kStatusSuccess;
};

// A duplicate of AHandle of AProcess in this process: with the same access, else with none. Empty when both
// fail.
TKernelHandle DuplicateForeignHandle(HANDLE AProcess, std::uint64_t AHandle);

// The system's name of the object's type ("File", "Key").
std::optional<std::wstring> QueryObjectTypeName(HANDLE AObject);
// The object's name, UTF-16 and whole; an empty text for an object without a name; nothing when the query
// failed. May block on some file objects: call it only where a stuck call is acceptable.
std::optional<std::wstring> QueryObjectName(HANDLE AObject);
// A file's path inside its volume (no device part); nothing when it failed.
std::optional<std::wstring> QueryFileName(HANDLE AFile);
std::optional<std::int64_t> QueryFilePosition(HANDLE AFile);
// The device type of the volume or device a file object lives on.
std::optional<std::uint32_t> QueryFileDeviceType(HANDLE AFile);

// The process id a process handle refers to; the thread and process ids a thread handle refers to.
std::optional<std::uint32_t> ProcessIdOfHandle(HANDLE AProcess);
std::optional<std::pair<std::uint32_t, std::uint32_t>> ThreadIdsOfHandle(HANDLE AThread);

} // namespace vantora
