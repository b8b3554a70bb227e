#pragma once
// The temperature in a drive's SMART attribute table (the 512-byte answer to "read attributes"): a two-byte
// revision, then 30 entries of 12 bytes (id, two flag bytes, current, worst, six raw bytes, one reserved).
#include <cstdint>
#include <span>

namespace vantora {

inline constexpr std::size_t kSmartDataSize = 512;

// The lowest raw byte of attribute 194 (temperature), else of attribute 190 (airflow temperature), in °C;
// 0 when neither is there, when the table is short, or when the value is not a plausible temperature
// (above 150).
int SmartTemperature(std::span<const std::uint8_t> AData);

} // namespace vantora
