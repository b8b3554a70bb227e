#pragma once
// The handle lists of watched processes, refreshed in place on every pass of the process monitor (under its
// lock). A handle is decoded once, when it first appears (type and name do not change while it is open);
// later passes only match the handle table against the list, drop the handles that were closed and read the
// positions of a share of the file handles. Handles without a name are remembered but not listed, so that
// they are not decoded again in every pass.
//
// The list's records: PID, Handle (the whole value), Access, Attributes, Typ and TypeName, Name, and FilePos
// for files (-1 until read). The process monitor window's Handles page reads them while holding the engine
// lock.
#include "core/handles/HandleRecord.h"
#include "platform/handles/HandleDecoder.h"
#include "platform/handles/HandleQueries.h"
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>
#include <windows.h>

namespace vantora {

class THandleListUpdater {
public:
    // At most this many new handles are decoded in one pass (the rest in the next passes), and the
    // positions of at most this many file handles are read again, in turn.
    static constexpr std::size_t kNewPerPass = 256;
    static constexpr std::size_t kPositionsPerPass = 16;

    explicit THandleListUpdater(std::chrono::milliseconds ALimit = std::chrono::milliseconds(100));

    // Refreshes AList, the handle list of process APid; AProcess is the engine's handle to it (opened again
    // with duplicate rights when it lacks them or is null). False when the handles could not be read (the
    // list then stays as it was).
    bool Update(std::uint32_t APid, HANDLE AProcess, std::vector<THandleRecord>& AList);
    // Forgets what is known of APid's handles (its watch ended, or the process did).
    void Forget(std::uint32_t APid);

private:
    struct TKnown {
        std::uint32_t SystemType = 0;
        std::uint64_t Object = 0; // the object's address where the table gives it
        bool Seen = false;
    };
    struct TProcessState {
        std::unordered_map<std::uint64_t, TKnown> Handles; // by the whole handle value
        std::size_t PositionTurn = 0;
    };
    bool ReadEntries(std::uint32_t APid, HANDLE AProcess);

    THandleDecoder FDecoder;
    THandleTableQuery FTable;
    bool FNoProcessSnapshot = false; // the system lacks the per-process snapshot: the system-wide table
    std::vector<THandleTableEntry> FEntries;
    std::unordered_map<std::uint32_t, TProcessState> FStates;
};

} // namespace vantora
