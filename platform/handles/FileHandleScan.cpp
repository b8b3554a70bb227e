/*
 * Builds the lists shown for handles held anywhere on the system and closes a chosen handle inside
 * the process that owns it. A scan reads the kernel's system-wide handle table once, then walks it
 * owner by owner: it opens the owning process with duplicate rights, hands that owner's entries to
 * the decoder as one batch, and keeps only the wanted records that have a name. Image names come
 * from one process snapshot taken per scan. A checked close decodes the row's handle again first
 * and closes it only if it still refers to the same object.
 */
#include "platform/handles/FileHandleScan.h"
#include "core/handles/HandleNames.h"
#include "core/handles/OpenedFiles.h"
#include "platform/handles/HandleQueries.h"
#include "platform/process/ProcessAccess.h"
#include "platform/process/SystemSnapshot.h"
#include <unordered_map>
#include <winternl.h>

namespace vantora {

namespace {
// Maps each process id to its image name. The map is empty when the snapshot fails, and then every
// record gets an empty view for its owner name.
std::unordered_map<std::uint32_t, std::wstring> ImageNames() {
    std::unordered_map<std::uint32_t, std::wstring> names;
    TSystemSnapshot snapshot;
    if (!snapshot.Take()) return names;
    const TSnapshotView& view = snapshot.View();
    for (std::size_t i = 0; i < view.Count(); ++i) {
        const TSnapshotEntry e = view.Entry(i);
        names[static_cast<std::uint32_t>(e.ProcessId())] = e.ImageName();
    }
    return names;
}

// The rights an owner is opened with: the falling ladder, each with duplicate rights added.
TKernelHandle OpenOwner(std::uint32_t APid) {
    return OpenProcessBestAccess(APid, PROCESS_DUP_HANDLE);
}
} // namespace

TFileScanCounts ScanSystemHandles(std::vector<THandleRecord>& AList, THandleDecoder& ADecoder,
                                  TSystemHandleTypes ATypes, std::stop_token AStop) {
    AList.clear();
    TFileScanCounts counts;
    THandleTableQuery table;
    std::vector<THandleTableEntry> entries;
    if (!table.ReadSystem(entries)) return counts;
    const auto names = ImageNames();
    // The program's own handles are decoded through the current-process pseudo-handle, so this
    // process is never opened.
    const DWORD self = ::GetCurrentProcessId();
    std::vector<THandleRecord> batch;
    std::vector<THandleRecord*> pointers;
    std::size_t i = 0;
    // The stop token is checked only between owners, so a stop request still lets the batch
    // already begun finish.
    while (i < entries.size() && !AStop.stop_requested()) {
        // One batch per run of entries of the same owner (the table lists each process's handles together).
        const std::uint64_t owner = entries[i].ProcessId;
        batch.clear();
        // Entries with owners 4, 4, 8 give a batch of two and then a batch of one. The index moves
        // past skipped entries too, so the next loop starts at the next owner.
        for (; i < entries.size() && entries[i].ProcessId == owner; ++i) {
            ++counts.Examined;
            // A type number already known to be of an unwanted type is not even duplicated.
            const auto known = ADecoder.KnownType(entries[i].TypeIndex);
            // A type number not seen yet is kept, so that decoding it teaches the decoder the type
            // for later entries.
            if (known && !HandleTypeWanted(ATypes, *known)) continue;
            batch.push_back(HandleRecordFromEntry(entries[i]));
        }
        if (batch.empty()) continue;
        TKernelHandle process;
        if (owner != self) {
            process = OpenOwner(static_cast<std::uint32_t>(owner));
            // An owner that cannot be opened loses all its handles. They count as Examined but not
            // as Decoded.
            if (!process) continue;
        }
        // The pointers are taken only after the batch has stopped growing, because a push_back
        // could have moved its records.
        pointers.clear();
        for (auto& r : batch)
            pointers.push_back(&r);
        counts.Decoded +=
            ADecoder.Decode(owner == self ? ::GetCurrentProcess() : process.Get(), pointers, ATypes);
        const auto name = names.find(static_cast<std::uint32_t>(owner));
        for (auto& r : batch) {
            // The type is checked again here, since records of unknown type numbers only now carry
            // their table type. Unnamed handles are dropped.
            if (!HandleTypeWanted(ATypes, r.Typ) || r.Name.empty()) continue;
            r._ProcessName = OwnerProcessName(r.PID, name == names.end() ? std::wstring_view()
                                                                         : std::wstring_view(name->second));
            AList.push_back(std::move(r));
        }
    }
    return counts;
}

TFileScanCounts ScanFileHandles(std::vector<THandleRecord>& AList, THandleDecoder& ADecoder,
                                std::stop_token AStop) {
    return ScanSystemHandles(AList, ADecoder, HandleTypeBit(OB_TYPE_FILE), AStop);
}

// Uses a fresh decoder, so type numbers are learned again on each call.
TFileScanCounts ScanFileHandles(std::vector<THandleRecord>& AList) {
    THandleDecoder decoder;
    return ScanFileHandles(AList, decoder);
}

bool CloseRemoteHandle(std::uint32_t APid, std::uint64_t AHandle) {
    const auto dup = NativeApi().NtDuplicateObject;
    TKernelHandle owner = OpenOwner(APid);
    if (!owner || !dup) return false;
    HANDLE local = nullptr;
    // Closing the source removes the handle from the owner. The copy made in this process is
    // closed just below.
    const TNtStatus status = dup(owner.Get(), reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(AHandle)),
                                 ::GetCurrentProcess(), &local, 0, 0, DUPLICATE_CLOSE_SOURCE);
    if (!NtSuccess(status)) {
        ::SetLastError(::RtlNtStatusToDosError(status));
        return false;
    }
    if (local) ::CloseHandle(local);
    return true;
}

TCloseHandleResult CloseRemoteHandleChecked(const THandleRecord& ARow) {
    TKernelHandle owner = OpenOwner(ARow.PID);
    if (!owner) return chrFailed;
    // Only the identifying fields are copied. Name and type are filled from what the handle refers
    // to now.
    THandleRecord fresh;
    fresh.PID = ARow.PID;
    fresh.Handle = ARow.Handle;
    fresh.Access = ARow.Access;
    fresh.FilePos = -1;
    THandleDecoder decoder;
    // Decodes with every type wanted, so the fresh name can be compared whatever the row's type.
    if (!decoder.DecodeHandle(owner.Get(), fresh)) {
        // The handle value is not open any more: what the row showed is gone.
        return chrOutdated;
    }
    if (!SameHandleObject(ARow, fresh)) return chrOutdated;
    return CloseRemoteHandle(ARow.PID, ARow.Handle) ? chrClosed : chrFailed;
}

} // namespace vantora
