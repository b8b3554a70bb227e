/*
 * Reads drive health figures out of raw answer bytes. SmartAttributeRaw scans the ATA attribute
 * table for an id and joins that entry's six raw bytes into a little-endian number.
 * SmartTemperature and SmartPowerOnHours take low bytes of particular attributes through it.
 * ParseNvmeHealthLog reads fixed offsets of the NVMe log page instead. Nothing is kept between
 * calls, and input that is too short gives 0 or nothing.
 */
#include "core/performance/SmartAttributes.h"
#include <limits>

namespace vantora {

namespace {

// Entry i starts at 2 + 12 * i, just after the two-byte revision, so entry 29 ends at byte 362,
// inside a 512-byte answer; its raw bytes are entry bytes 5 to 10.
constexpr std::size_t kEntries = 30, kEntrySize = 12, kFirstEntry = 2, kRawOffset = 5, kRawBytes = 6;

std::uint64_t LittleEndian(std::span<const std::uint8_t> ABytes) {
    std::uint64_t value = 0;
    // Walks from the last byte down, so the first byte ends up lowest: bytes 01 02 give 0x0201.
    for (std::size_t i = ABytes.size(); i-- > 0;)
        value = value << 8 | ABytes[i];
    return value;
}

} // namespace

std::optional<std::uint64_t> SmartAttributeRaw(std::span<const std::uint8_t> AData, std::uint8_t AId) {
    if (AId == 0) return std::nullopt; // the id of an unused entry
    for (std::size_t i = 0; i < kEntries; ++i) {
        const std::size_t at = kFirstEntry + i * kEntrySize;
        // A short buffer stops the scan at the last whole entry instead of reading past its end.
        if (at + kEntrySize > AData.size()) break;
        // The first entry with the id wins, and later duplicates are ignored.
        if (AData[at] == AId) return LittleEndian(AData.subspan(at + kRawOffset, kRawBytes));
    }
    return std::nullopt;
}

int SmartTemperature(std::span<const std::uint8_t> AData) {
    auto lowByte = [&](std::uint8_t AId) {
        return static_cast<int>(SmartAttributeRaw(AData, AId).value_or(0) & 0xFF);
    };
    int t = lowByte(194);
    // Attribute 190 is used only when 194 is missing or its low byte is 0.
    if (t == 0) t = lowByte(190);
    return t > 150 ? 0 : t;
}

std::uint32_t SmartPowerOnHours(std::span<const std::uint8_t> AData) {
    // Only the low four bytes are kept, by masking, so a larger raw value wraps rather than
    // saturating.
    return static_cast<std::uint32_t>(SmartAttributeRaw(AData, 9).value_or(0) & 0xFFFFFFFFu);
}

TNvmeHealth ParseNvmeHealthLog(std::span<const std::uint8_t> APage) {
    constexpr std::size_t kTemperature = 1, kPowerOnHours = 128, kPowerOnBytes = 16;
    constexpr int kZeroCelsius = 273;
    TNvmeHealth health;
    if (APage.size() < kPowerOnHours + kPowerOnBytes) return health;
    // Bytes 1 and 2 as little-endian kelvin: 0x3E 0x01 gives 318 K, which is 45 °C.
    const int kelvin = APage[kTemperature] | APage[kTemperature + 1] << 8;
    // Anything at or below 273 K, or above 423 K, leaves Temperature at 0.
    if (kelvin > kZeroCelsius && kelvin - kZeroCelsius <= 150) health.Temperature = kelvin - kZeroCelsius;
    // The upper eight bytes are 0 on any drive younger than many lifetimes of the universe.
    const bool upper = LittleEndian(APage.subspan(kPowerOnHours + 8, 8)) != 0;
    const std::uint64_t hours = LittleEndian(APage.subspan(kPowerOnHours, 8));
    // A count that does not fit in 32 bits is capped at 4294967295 rather than cut to its low
    // bits.
    health.PowerOnHours = upper || hours > std::numeric_limits<std::uint32_t>::max()
                              ? std::numeric_limits<std::uint32_t>::max()
                              : static_cast<std::uint32_t>(hours);
    return health;
}

} // namespace vantora
