#include "engine/HandleListUpdater.h"
#include "core/handles/HandleTypes.h"
#include "platform/process/ProcessAccess.h"
#include <algorithm>

namespace vantora {

THandleListUpdater::THandleListUpdater(std::chrono::milliseconds ALimit) : FDecoder(ALimit) {}

bool THandleListUpdater::ReadEntries(std::uint32_t APid, HANDLE AProcess) {
    if (!FNoProcessSnapshot) {
        if (FTable.ReadProcess(AProcess, APid, FEntries)) return true;
        // An information class the system does not know (Wine, Windows before 8): the system-wide table from
        // now on. Other failures (a process that just ended) say nothing about the system.
        const auto status = static_cast<std::uint32_t>(FTable.LastStatus());
        if (status != 0xC0000003 && status != 0xC0000002) return false;
        FNoProcessSnapshot = true;
    }
    if (!FTable.ReadSystem(FEntries)) return false;
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(),
                                  [APid](const THandleTableEntry& e) { return e.ProcessId != APid; }),
                   FEntries.end());
    return true;
}

bool THandleListUpdater::Update(std::uint32_t APid, HANDLE AProcess, std::vector<THandleRecord>& AList) {
    TKernelHandle own;
    // The engine's handle may lack duplicate rights (it took the most the system granted).
    if (!AProcess || !::DuplicateHandle(::GetCurrentProcess(), AProcess, ::GetCurrentProcess(), own.Put(),
                                        PROCESS_DUP_HANDLE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0)) {
        own = OpenProcessBestAccess(APid, PROCESS_DUP_HANDLE);
        if (!own) return false;
    }
    if (!ReadEntries(APid, own.Get())) return false;
    TProcessState& state = FStates[APid];
    for (auto& [value, known] : state.Handles)
        known.Seen = false;

    // Handles new to the list (or whose value now holds an object of another type) are decoded.
    std::vector<THandleRecord> fresh;
    std::vector<const THandleTableEntry*> freshEntries;
    for (const THandleTableEntry& e : FEntries) {
        auto it = state.Handles.find(e.Handle);
        // A value closed and reused between two passes names another object (the per-process snapshot has no
        // addresses: there the type alone tells).
        if (it != state.Handles.end() && it->second.SystemType == e.TypeIndex && it->second.Object == e.Object) {
            it->second.Seen = true;
            continue;
        }
        if (fresh.size() >= kNewPerPass) continue;
        fresh.push_back(HandleRecordFromEntry(e));
        freshEntries.push_back(&e);
    }

    // Closed handles (and values reused for another type) leave the list.
    std::erase_if(AList, [&](const THandleRecord& r) {
        const auto it = state.Handles.find(r.Handle);
        return it == state.Handles.end() || !it->second.Seen;
    });
    std::erase_if(state.Handles, [](const auto& item) { return !item.second.Seen; });

    // The positions of a share of the listed files, in turn, and the new handles, decoded in one batch.
    std::vector<THandleRecord*> work;
    std::size_t files = 0;
    for (const auto& r : AList)
        files += r.Typ == OB_TYPE_FILE;
    if (files) {
        const std::size_t count = std::min(files, kPositionsPerPass);
        std::size_t seen = 0;
        const std::size_t from = state.PositionTurn % files;
        for (auto& r : AList) {
            if (r.Typ != OB_TYPE_FILE) continue;
            const std::size_t k = seen++;
            if ((k + files - from) % files < count) work.push_back(&r);
        }
        state.PositionTurn = from + count;
    }
    for (auto& r : fresh)
        work.push_back(&r);
    if (!work.empty()) FDecoder.Decode(own.Get(), work);

    for (std::size_t i = 0; i < fresh.size(); ++i) {
        THandleRecord& r = fresh[i];
        state.Handles[r.Handle] = {freshEntries[i]->TypeIndex, freshEntries[i]->Object, true};
        if (!r.Name.empty()) AList.push_back(std::move(r));
    }
    return true;
}

void THandleListUpdater::Forget(std::uint32_t APid) {
    FStates.erase(APid);
}

} // namespace vantora
