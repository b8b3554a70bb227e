#pragma once
// Reading the kernel's handle tables for either pointer width: the system-wide extended table (every handle
// of every process, full handle values and process ids), the older system-wide table (16-bit process ids
// and handle values, kept for the handle monitor) and the handle snapshot of one process. A table whose
// count does not fit its buffer is read only as far as whole entries go; nothing outside the buffer is read.
#include "core/base/ByteReader.h"
#include <cstdint>
#include <span>
#include <vector>

namespace vantora {

// One handle as the tables give it, widened to 64 bits. Fields a table lacks stay 0.
struct THandleTableEntry {
    std::uint64_t Object = 0; // kernel address of the object (system-wide tables only)
    std::uint64_t ProcessId = 0;
    std::uint64_t Handle = 0;
    std::uint32_t Access = 0;
    std::uint32_t TypeIndex = 0; // the system's object type number
    std::uint32_t Attributes = 0;
};

enum THandleTableKind : std::uint8_t {
    htkSystemEx, // the extended system-wide table
    htkSystem,   // the older system-wide table
    htkProcess,  // the snapshot of one process (no owner in the entries)
};

// Byte layout of one table for one pointer width; offsets from the entry start. An offset of 0xFF marks a
// field the table does not have.
struct THandleTableLayout {
    std::uint32_t HeaderSize, EntrySize;
    std::uint8_t Object, ProcessId, ProcessIdSize, Handle, HandleSize, Access, TypeIndex, TypeIndexSize,
        Attributes, AttributesSize;
};
const THandleTableLayout& HandleTableLayout(THandleTableKind AKind, TPointerWidth AWidth) noexcept;

// The entries of a table buffer, appended to AOut in table order (AOut is emptied first, its storage kept).
// AOwner, for a process snapshot, is the process id every entry gets. False when the buffer is too small
// for the header; a count beyond the buffer yields the whole entries that fit.
bool ReadHandleTable(std::span<const std::uint8_t> ABuffer, THandleTableKind AKind, TPointerWidth AWidth,
                     std::vector<THandleTableEntry>& AOut, std::uint64_t AOwner = 0);

} // namespace vantora
