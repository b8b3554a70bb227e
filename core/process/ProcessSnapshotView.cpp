/*
 * Reads the kernel's process chain out of one raw buffer. Assign walks the chain once by each
 * entry's leading next-offset, checks every entry with CheckEntry and keeps only the start
 * offsets. TSnapshotEntry then reads fields on demand through the view's bounded reader, at
 * offsets taken from the layout for the view's pointer width. An entry points at its view, so a
 * later Assign or Clear changes what that entry reads.
 */
#include "core/process/ProcessSnapshotView.h"
#include "core/text/Utf16.h"

namespace vantora {

TSnapshotEntry::TSnapshotEntry(const TSnapshotView* view, std::uint64_t offset) noexcept
    : FView(view), FLayout(&SnapshotLayout(view->FWidth)), FOffset(offset) {}

// The view checked that the whole entry and its thread entries lie inside the buffer, so these reads are
// in range; they still go through the bounded reader and read 0 should that ever not hold.
std::uint32_t TSnapshotEntry::U32(std::uint64_t at) const noexcept {
    return FView->FReader.U32(FOffset + at).value_or(0);
}
std::uint64_t TSnapshotEntry::U64(std::uint64_t at) const noexcept {
    return FView->FReader.U64(FOffset + at).value_or(0);
}
std::uint64_t TSnapshotEntry::Ptr(std::uint64_t at) const noexcept {
    return FView->FReader.Ptr(FOffset + at, FView->FWidth).value_or(0);
}

TSnapshotMemory TSnapshotEntry::Memory() const noexcept {
    const std::uint64_t w = FView->FWidth;
    const std::uint64_t m = FLayout->MemoryOffset;
    // Twelve pointer-sized slots; the page-fault count is a 32-bit field in the third slot.
    auto slot = [&](int i) { return Ptr(m + i * w); };
    return {slot(0), slot(1), U32(m + 2 * w), slot(3), slot(4),  slot(5),
            slot(6), slot(7), slot(8),        slot(9), slot(10), slot(11)};
}

TSnapshotIO TSnapshotEntry::IO() const noexcept {
    const std::uint64_t o = FLayout->IOOffset;
    return {U64(o), U64(o + 8), U64(o + 16), U64(o + 24), U64(o + 32), U64(o + 40)};
}

TSnapshotThread TSnapshotEntry::Thread(std::uint32_t index) const noexcept {
    TSnapshotThread t{};
    if (index >= ThreadCount()) return t;
    // Thread entries follow the process entry back to back, in snapshot order.
    const std::uint64_t base = FLayout->ProcessEntrySize + std::uint64_t(index) * FLayout->ThreadEntrySize;
    const std::uint64_t w = FView->FWidth;
    t.KernelTime = static_cast<std::int64_t>(U64(base));
    t.UserTime = static_cast<std::int64_t>(U64(base + 8));
    t.CreateTime = static_cast<std::int64_t>(U64(base + 16));
    t.WaitTime = U32(base + 24);
    t.StartAddress = Ptr(base + FLayout->ThreadStartAddressOffset);
    t.ProcessId = Ptr(base + FLayout->ThreadClientIdOffset);
    // The client id pairs the process id and the thread id, each pointer-sized, so the thread id
    // sits one pointer width further on.
    t.ThreadId = Ptr(base + FLayout->ThreadClientIdOffset + w);
    const std::uint64_t p = base + FLayout->ThreadPriorityOffset;
    t.Priority = static_cast<std::int32_t>(U32(p));
    t.BasePriority = static_cast<std::int32_t>(U32(p + 4));
    t.ContextSwitches = U32(p + 8);
    t.ThreadState = U32(p + 12);
    t.WaitReason = U32(p + 16);
    return t;
}

void TSnapshotEntry::ImageName(std::wstring& out) const {
    out.clear();
    // The length is used as a byte count for Sub, not as a count of characters.
    const std::uint32_t length = FView->FReader.U16(FOffset + FLayout->ImageNameOffset).value_or(0);
    if (length == 0) return;
    // The name field holds an address in the reading process; minus the base the buffer was filled
    // at, it becomes an offset into the buffer.
    const std::uint64_t address = Ptr(FLayout->ImageNameBufferOffset);
    AppendUtf16LE(out, FView->FReader.Sub(address - FView->FBase, length));
}

bool TSnapshotView::CheckEntry(std::uint64_t offset, std::uint64_t limit) const noexcept {
    const TSnapshotLayout& l = SnapshotLayout(FWidth);
    if (!FReader.Has(offset, l.ProcessEntrySize) || offset + l.ProcessEntrySize > limit) return false;
    const std::uint64_t threads = FReader.At<std::uint32_t>(offset + 4);
    // With the 32-bit layout, an entry with 2 threads needs 0xB8 + 2 × 0x40 = 0x138 bytes, so a
    // next-offset below 0x138 is rejected.
    if (!FReader.Has(offset + l.ProcessEntrySize, threads * l.ThreadEntrySize) ||
        offset + l.ProcessEntrySize + threads * l.ThreadEntrySize > limit)
        return false;
    const std::uint16_t nameLength = FReader.At<std::uint16_t>(offset + l.ImageNameOffset);
    if (nameLength == 0) return true;
    // This read cannot come back empty, because the pointer lies inside the entry range accepted
    // above.
    const std::uint64_t address = *FReader.Ptr(offset + l.ImageNameBufferOffset, FWidth);
    // The base is checked first so that the subtraction cannot wrap below zero.
    return address >= FBase && FReader.Has(address - FBase, nameLength);
}

bool TSnapshotView::Assign(std::span<const std::uint8_t> data, TPointerWidth width,
                           std::uint64_t baseAddress) {
    FReader = TByteReader(data);
    FWidth = width;
    FBase = baseAddress;
    FOffsets.clear();
    std::uint64_t offset = 0;
    for (;;) {
        // A next-offset that cannot be read, as in an empty buffer, rejects the whole snapshot.
        auto next = FReader.U32(offset);
        if (!next) {
            Clear();
            return false;
        }
        // An entry may not reach into the next one; the last one may use the rest of the buffer.
        const std::uint64_t limit = *next ? offset + *next : data.size();
        if (!CheckEntry(offset, limit)) {
            Clear();
            return false;
        }
        FOffsets.push_back(offset);
        if (*next == 0) return true;
        // Next-offsets are relative and nonzero here, so offset only grows and the loop ends at
        // the zero terminator or at the first failing entry.
        offset += *next;
    }
}

void TSnapshotView::Clear() noexcept {
    // Width, base and the capacity of the offsets stay as they are for the next Assign.
    FReader = TByteReader();
    FOffsets.clear();
}

} // namespace vantora
