#pragma once
// Turns handle table entries into readable records: the owner's handle is duplicated into this process, its
// type named (once per type number: the system's type numbers do not change while it runs) and its name
// read, process and thread handles by the ids they refer to, every other name through the name query worker
// with its time limit. One decoder serves one caller at a time; it keeps its worker between calls.
#include "core/handles/HandleRecord.h"
#include "core/handles/HandleTable.h"
#include "core/handles/HandleTypes.h"
#include "platform/base/UniqueHandle.h"
#include "platform/handles/NameQueryWorker.h"
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <windows.h>

namespace vantora {

// A record made from a table entry: owner, full handle value, access, the system's type number, attributes,
// no position.
THandleRecord HandleRecordFromEntry(const THandleTableEntry& AEntry);

class THandleDecoder {
public:
    explicit THandleDecoder(std::chrono::milliseconds ALimit = std::chrono::milliseconds(100),
                            TNameJobRunner ARunner = RunSystemNameJob);

    // Decodes records that all belong to the process AProcess refers to (a handle with duplicate rights, or
    // any handle when they are this program's own). On entry each record holds PID, Handle, Access and in
    // Typ the system's type number; on return TypeName, Typ (the table's type when the system's name is
    // known to it), Name and, for files, FilePos. Names are read only for the types in ATypes (every type
    // when empty). A record whose Name is already set and whose type is File gets its position alone.
    // Returns the number of records whose handle could be duplicated (those are the decoded ones).
    std::size_t Decode(HANDLE AProcess, std::span<THandleRecord*> ARecords, TSystemHandleTypes ATypes = 0);
    // One record (as Decode); false when its handle could not be duplicated.
    bool DecodeHandle(HANDLE AProcess, THandleRecord& ARecord, TSystemHandleTypes ATypes = 0);

    // The table type of a system type number, once a handle of that number was decoded.
    std::optional<std::int32_t> KnownType(std::uint32_t ASystemType) const {
        const auto it = FTypes.find(ASystemType);
        return it == FTypes.end() ? std::nullopt : std::optional<std::int32_t>(it->second.Typ);
    }
    const TNameQueryWorker& Worker() const noexcept { return FWorker; }

private:
    struct TTypeInfo {
        std::int32_t Typ;
        std::wstring Name;
    };
    void NameType(HANDLE AObject, THandleRecord& ARecord);

    TNameQueryWorker FWorker;
    std::unordered_map<std::uint32_t, TTypeInfo> FTypes; // by the system's type number
    std::vector<TKernelHandle> FDups;
    std::vector<TNameJob> FJobs;
    std::vector<THandleRecord*> FJobRecords;
};

} // namespace vantora
