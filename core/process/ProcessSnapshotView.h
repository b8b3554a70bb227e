#pragma once
// Reading the kernel's process and thread list (the chain of process entries, each followed by its thread
// entries) for either pointer width. The chain is checked once, as a whole, before any entry is handed out:
// a truncated or inconsistent buffer is rejected and nothing outside it is ever read.
#include "core/base/ByteReader.h"
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantora {

// The twelve memory counters of a process entry, in their order there, widened to 64 bits.
struct TSnapshotMemory {
    std::uint64_t PeakVirtualSize, VirtualSize, PageFaultCount, PeakWorkingSetSize, WorkingSetSize,
        QuotaPeakPagedPoolUsage, QuotaPagedPoolUsage, QuotaPeakNonPagedPoolUsage, QuotaNonPagedPoolUsage,
        PagefileUsage, PeakPagefileUsage, PrivatePageCount;
};

// The six cumulative I/O counters of a process entry.
struct TSnapshotIO {
    std::uint64_t ReadOperationCount, WriteOperationCount, OtherOperationCount, ReadTransferCount,
        WriteTransferCount, OtherTransferCount;
};

struct TSnapshotThread {
    std::int64_t KernelTime, UserTime, CreateTime; // 100-ns units; create time is a UTC file time
    std::uint32_t WaitTime;
    std::uint64_t StartAddress, ProcessId, ThreadId;
    std::int32_t Priority, BasePriority;
    std::uint32_t ContextSwitches, ThreadState, WaitReason;
};

// Byte layout of the entries for one pointer width (the documented layouts, offsets from the entry start).
struct TSnapshotLayout {
    std::uint32_t ProcessEntrySize, ThreadEntrySize;
    std::uint32_t ImageNameOffset, ImageNameBufferOffset, BasePriorityOffset, ProcessIdOffset, ParentIdOffset,
        HandleCountOffset, SessionIdOffset, ProcessKeyOffset, MemoryOffset, IOOffset;
    std::uint32_t ThreadStartAddressOffset, ThreadClientIdOffset, ThreadPriorityOffset;
};

// The counted image name holds a pointer, so everything after it moves with the pointer width; the fields
// before it sit at the same offsets in both layouts.
inline constexpr TSnapshotLayout kSnapshotLayout32{
    0xB8, 0x40,                                                 // entry sizes
    0x38, 0x3C, 0x40, 0x44, 0x48, 0x4C, 0x50, 0x54, 0x58, 0x88, // process fields
    0x1C, 0x20, 0x28,                                           // thread fields
};
inline constexpr TSnapshotLayout kSnapshotLayout64{
    0x100, 0x50, 0x38, 0x40, 0x48, 0x50, 0x58, 0x60, 0x64, 0x68, 0x70, 0xD0, 0x20, 0x28, 0x38,
};
constexpr const TSnapshotLayout& SnapshotLayout(TPointerWidth width) noexcept {
    return width == pw32 ? kSnapshotLayout32 : kSnapshotLayout64;
}

class TSnapshotView;

// One process entry of a checked snapshot. Valid while its view and the buffer behind it live.
class TSnapshotEntry {
public:
    std::uint32_t ThreadCount() const noexcept { return U32(4); }
    std::uint64_t CycleTime() const noexcept { return U64(0x18); }
    std::int64_t CreateTime() const noexcept { return static_cast<std::int64_t>(U64(0x20)); }
    std::int64_t UserTime() const noexcept { return static_cast<std::int64_t>(U64(0x28)); }
    std::int64_t KernelTime() const noexcept { return static_cast<std::int64_t>(U64(0x30)); }
    std::int32_t BasePriority() const noexcept {
        return static_cast<std::int32_t>(U32(FLayout->BasePriorityOffset));
    }
    std::uint64_t ProcessId() const noexcept { return Ptr(FLayout->ProcessIdOffset); }
    std::uint64_t ParentProcessId() const noexcept { return Ptr(FLayout->ParentIdOffset); }
    std::uint32_t HandleCount() const noexcept { return U32(FLayout->HandleCountOffset); }
    std::uint32_t SessionId() const noexcept { return U32(FLayout->SessionIdOffset); }
    // The process key field; all ones in its low 32 bits when the kernel has no cycle time for the entry.
    std::uint64_t ProcessKey() const noexcept { return Ptr(FLayout->ProcessKeyOffset); }
    TSnapshotMemory Memory() const noexcept;
    TSnapshotIO IO() const noexcept;
    TSnapshotThread Thread(std::uint32_t index) const noexcept;
    // The image name; assigned into out so that a reused string allocates nothing in a steady system.
    void ImageName(std::wstring& out) const;
    std::wstring ImageName() const {
        std::wstring s;
        ImageName(s);
        return s;
    }

private:
    friend class TSnapshotView;
    TSnapshotEntry(const TSnapshotView* view, std::uint64_t offset) noexcept;
    std::uint32_t U32(std::uint64_t at) const noexcept;
    std::uint64_t U64(std::uint64_t at) const noexcept;
    std::uint64_t Ptr(std::uint64_t at) const noexcept;

    const TSnapshotView* FView;
    const TSnapshotLayout* FLayout;
    std::uint64_t FOffset;
};

class TSnapshotView {
public:
    // Checks the chain in data, which the system filled at address baseAddress of the reading process (the
    // image names point into the buffer by address). False, and an empty view, when an entry, its thread
    // entries or its name lies outside the buffer, or when the chain does not move forward.
    bool Assign(std::span<const std::uint8_t> data, TPointerWidth width, std::uint64_t baseAddress);
    void Clear() noexcept;

    std::size_t Count() const noexcept { return FOffsets.size(); }
    TSnapshotEntry Entry(std::size_t index) const noexcept { return TSnapshotEntry(this, FOffsets[index]); }
    TPointerWidth Width() const noexcept { return FWidth; }

private:
    friend class TSnapshotEntry;
    bool CheckEntry(std::uint64_t offset, std::uint64_t limit) const noexcept;

    TByteReader FReader;
    TPointerWidth FWidth = pw64;
    std::uint64_t FBase = 0;
    std::vector<std::uint64_t> FOffsets; // kept between passes: a steady system allocates nothing here
};

} // namespace vantora
