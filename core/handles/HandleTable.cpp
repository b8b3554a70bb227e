#include "core/handles/HandleTable.h"

namespace vantora {

namespace {
constexpr std::uint8_t kNone = 0xFF;
// Extended system-wide table: a pointer-sized count and a reserved field, then entries of object address,
// owner id, handle value (all pointer-sized), access, back-trace index (16), type (16), attributes, reserved.
constexpr THandleTableLayout kSystemEx64{16, 40, 0, 8, 8, 16, 8, 24, 30, 2, 32, 4};
constexpr THandleTableLayout kSystemEx32{8, 28, 0, 4, 4, 8, 4, 12, 18, 2, 20, 4};
// Older system-wide table: a 32-bit count (entries aligned to the pointer), then 16-bit owner id, back-trace
// index, 8-bit type, 8-bit attributes, 16-bit handle value, object address and access.
constexpr THandleTableLayout kSystem64{8, 24, 8, 0, 2, 6, 2, 16, 4, 1, 5, 1};
constexpr THandleTableLayout kSystem32{4, 16, 8, 0, 2, 6, 2, 12, 4, 1, 5, 1};
// Process snapshot: a pointer-sized count and a reserved field, then handle value, handle count and pointer
// count (pointer-sized), access, type, attributes and a reserved field (32-bit each).
constexpr THandleTableLayout kProcess64{16, 40, kNone, kNone, 0, 0, 8, 24, 28, 4, 32, 4};
constexpr THandleTableLayout kProcess32{8, 28, kNone, kNone, 0, 0, 4, 12, 16, 4, 20, 4};

std::uint64_t Field(const TByteReader& AReader, std::uint64_t AOffset, std::uint8_t ASize) {
    switch (ASize) {
    case 1:
        return AReader.Data()[static_cast<std::size_t>(AOffset)];
    case 2:
        return AReader.At<std::uint16_t>(AOffset);
    case 4:
        return AReader.At<std::uint32_t>(AOffset);
    default:
        return AReader.At<std::uint64_t>(AOffset);
    }
}
} // namespace

const THandleTableLayout& HandleTableLayout(THandleTableKind AKind, TPointerWidth AWidth) noexcept {
    const bool w64 = AWidth == pw64;
    switch (AKind) {
    case htkSystemEx:
        return w64 ? kSystemEx64 : kSystemEx32;
    case htkSystem:
        return w64 ? kSystem64 : kSystem32;
    default:
        return w64 ? kProcess64 : kProcess32;
    }
}

bool ReadHandleTable(std::span<const std::uint8_t> ABuffer, THandleTableKind AKind, TPointerWidth AWidth,
                     std::vector<THandleTableEntry>& AOut, std::uint64_t AOwner) {
    AOut.clear();
    const THandleTableLayout& l = HandleTableLayout(AKind, AWidth);
    const TByteReader reader(ABuffer);
    if (!reader.Has(0, l.HeaderSize)) return false;
    const std::uint64_t count = AKind == htkSystem ? reader.At<std::uint32_t>(0) : *reader.Ptr(0, AWidth);
    const std::uint64_t fit = (reader.Size() - l.HeaderSize) / l.EntrySize;
    const std::uint64_t n = count < fit ? count : fit;
    AOut.reserve(static_cast<std::size_t>(n));
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::uint64_t at = l.HeaderSize + i * l.EntrySize;
        THandleTableEntry e;
        if (l.Object != kNone) e.Object = *reader.Ptr(at + l.Object, AWidth);
        e.ProcessId = l.ProcessId != kNone ? Field(reader, at + l.ProcessId, l.ProcessIdSize) : AOwner;
        e.Handle = Field(reader, at + l.Handle, l.HandleSize);
        e.Access = reader.At<std::uint32_t>(at + l.Access);
        e.TypeIndex = static_cast<std::uint32_t>(Field(reader, at + l.TypeIndex, l.TypeIndexSize));
        e.Attributes = static_cast<std::uint32_t>(Field(reader, at + l.Attributes, l.AttributesSize));
        AOut.push_back(e);
    }
    return true;
}

} // namespace vantora
