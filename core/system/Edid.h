#pragma once
// A monitor's EDID block (the first 128 bytes: the base block) parsed for what the System page shows: the
// manufacturer's three-letter PNP code, the physical size, the preferred resolution and the monitor's name.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vantora {

struct TEdidInfo {
    std::wstring Vendor; // three letters, "DEL"
    std::uint16_t ProductCode = 0;
    std::uint32_t WidthCm = 0, HeightCm = 0; // 0: not stated (a projector)
    std::uint32_t Width = 0, Height = 0;     // the preferred timing; 0 when none is given
    std::wstring Name;                       // the monitor name descriptor, trimmed
};

// Nothing for a block that is short, lacks the fixed header or fails its checksum.
std::optional<TEdidInfo> ParseEdid(std::span<const std::uint8_t> ABlock);

// The diagonal in inches of a size in centimetres.
double DiagonalInches(std::uint32_t AWidthCm, std::uint32_t AHeightCm);

} // namespace vantora
