#pragma once
// A drive's health figures from what it answers: the SMART attribute table of ATA drives (the 512-byte
// answer to "read attributes": a two-byte revision, then 30 entries of 12 bytes: id, two flag bytes, current,
// worst, six raw bytes, one reserved) and the health log page of NVMe drives.
#include <cstdint>
#include <optional>
#include <span>

namespace vantora {

inline constexpr std::size_t kSmartDataSize = 512;

// The six raw bytes of attribute AId as a little-endian number; nothing when the table has no such entry.
std::optional<std::uint64_t> SmartAttributeRaw(std::span<const std::uint8_t> AData, std::uint8_t AId);

// The lowest raw byte of attribute 194 (temperature), else of attribute 190 (airflow temperature), in °C;
// 0 when neither is there, when the table is short, or when the value is not a plausible temperature
// (above 150).
int SmartTemperature(std::span<const std::uint8_t> AData);

// The power-on hours of attribute 9: the low four raw bytes (some makers keep minutes or a count of their
// own in the upper two); 0 when the attribute is missing.
std::uint32_t SmartPowerOnHours(std::span<const std::uint8_t> AData);

// The NVMe "SMART / Health Information" log page (512 bytes): the composite temperature in °C (kept in
// kelvin at bytes 1-2) and the power-on hours (a 128-bit count at byte 128, capped to 32 bits). Zeros for a
// short page or a temperature of 0 K.
struct TNvmeHealth {
    int Temperature = 0;
    std::uint32_t PowerOnHours = 0;
};
TNvmeHealth ParseNvmeHealthLog(std::span<const std::uint8_t> APage);

} // namespace vantora
