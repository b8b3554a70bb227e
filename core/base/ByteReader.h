#pragma once
// Bounded little-endian reads from a byte buffer that came from somewhere we do not trust (another process,
// a kernel snapshot, a file resource). A read that would leave the buffer yields nothing; offsets are 64-bit
// so that adding a count to an offset read from the buffer cannot wrap.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vantora {

// Width of the pointers in a structure laid out by another build (QRN reads 32-bit layouts, QRN64 64-bit).
enum TPointerWidth : std::uint8_t { pw32 = 4, pw64 = 8 };

class TByteReader {
public:
    TByteReader() noexcept = default;
    explicit TByteReader(std::span<const std::uint8_t> data) noexcept : FData(data) {}

    std::size_t Size() const noexcept { return FData.size(); }
    std::span<const std::uint8_t> Data() const noexcept { return FData; }

    // True when [offset, offset + count) lies inside the buffer.
    bool Has(std::uint64_t offset, std::uint64_t count) const noexcept {
        return offset <= FData.size() && count <= FData.size() - offset;
    }
    std::optional<std::uint16_t> U16(std::uint64_t offset) const noexcept {
        return Read<std::uint16_t>(offset);
    }
    std::optional<std::uint32_t> U32(std::uint64_t offset) const noexcept {
        return Read<std::uint32_t>(offset);
    }
    std::optional<std::uint64_t> U64(std::uint64_t offset) const noexcept {
        return Read<std::uint64_t>(offset);
    }
    // A pointer-sized field of the given width, widened to 64 bits.
    std::optional<std::uint64_t> Ptr(std::uint64_t offset, TPointerWidth width) const noexcept {
        if (width == pw32) {
            auto v = U32(offset);
            return v ? std::optional<std::uint64_t>(*v) : std::nullopt;
        }
        return U64(offset);
    }
    // The sub-span [offset, offset + count), or an empty span when it does not fit.
    std::span<const std::uint8_t> Sub(std::uint64_t offset, std::uint64_t count) const noexcept {
        return Has(offset, count)
                   ? FData.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count))
                   : std::span<const std::uint8_t>();
    }

    // Unchecked reads for callers that have already validated the range with Has().
    template <typename T> T At(std::uint64_t offset) const noexcept {
        T v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<T>(static_cast<T>(FData[static_cast<std::size_t>(offset) + i]) << (8 * i));
        return v;
    }

private:
    template <typename T> std::optional<T> Read(std::uint64_t offset) const noexcept {
        if (!Has(offset, sizeof(T))) return std::nullopt;
        return At<T>(offset);
    }

    std::span<const std::uint8_t> FData;
};

} // namespace vantora
