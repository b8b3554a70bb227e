#pragma once
// The system-wide scans of handles: every named file handle of every process (what the opened/locked files
// window lists), and closing a handle inside its owner once it is known still to be the one the user saw.
#include "core/handles/HandleRecord.h"
#include "platform/handles/HandleDecoder.h"
#include <cstdint>
#include <stop_token>
#include <vector>

namespace vantora {

struct TFileScanCounts {
    std::size_t Examined = 0; // handle table entries looked at
    std::size_t Decoded = 0;  // handles duplicated and decoded
};

// Empties AList and fills it with one record per handle of the types in ATypes (every type when empty) that
// has a name, in table order, each with its owner's image name in _ProcessName. Handles of processes that
// cannot be opened with duplicate rights are left out. A stop request ends the scan early with what was
// found so far.
TFileScanCounts ScanSystemHandles(std::vector<THandleRecord>& AList, THandleDecoder& ADecoder,
                                  TSystemHandleTypes ATypes, std::stop_token AStop = {});
// Empties AList and fills it with one record per file handle with a name, in table order, each with its
// owner's image name in _ProcessName. Handles of processes that cannot be opened with duplicate rights are
// left out. A stop request ends the scan early with what was found so far.
TFileScanCounts ScanFileHandles(std::vector<THandleRecord>& AList, THandleDecoder& ADecoder,
                                std::stop_token AStop = {});
TFileScanCounts ScanFileHandles(std::vector<THandleRecord>& AList);

// Closes AHandle inside process APid (duplicated out of it with the source closed). False, with the last
// error set, when the process cannot be opened with duplicate rights or the handle cannot be closed.
bool CloseRemoteHandle(std::uint32_t APid, std::uint64_t AHandle);

enum TCloseHandleResult : std::uint8_t {
    chrClosed,
    chrOutdated, // the handle no longer is the row's object: nothing was closed
    chrFailed,   // the owner or the handle could not be reached or closed (last error set)
};
// Decodes the row's handle again and closes it only when its process, type and name are still the row's.
TCloseHandleResult CloseRemoteHandleChecked(const THandleRecord& ARow);

} // namespace vantora
