/*
 * Decodes a monitor's EDID base block once its length, fixed header and checksum pass. It reads
 * the packed vendor letters, the little-endian product code, the physical size, the preferred
 * resolution from the first descriptor and the text of the first name descriptor. DiagonalInches
 * turns a size in centimetres into inches.
 */
#include "core/system/Edid.h"
#include <cmath>
#include "core/text/Trim.h"

namespace vantora {

namespace {

constexpr std::size_t kBaseBlock = 128;
constexpr std::uint8_t kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::size_t kDescriptors[4] = {54, 72, 90, 108};
constexpr std::uint8_t kNameTag = 0xFC;

// Descriptor text: up to 13 bytes, ended by a line feed, padded with blanks.
std::wstring DescriptorText(std::span<const std::uint8_t> ADescriptor) {
    std::wstring text;
    // The text starts at byte 5 of the 18-byte descriptor; bytes that cannot be printed become
    // blanks, and Trim drops blanks at the ends.
    for (std::size_t i = 5; i < 18 && ADescriptor[i] != 0x0A; ++i)
        text.push_back(ADescriptor[i] >= 0x20 && ADescriptor[i] < 0x7F ? static_cast<wchar_t>(ADescriptor[i])
                                                                       : L' ');
    return Trim(text);
}

} // namespace

std::optional<TEdidInfo> ParseEdid(std::span<const std::uint8_t> ABlock) {
    if (ABlock.size() < kBaseBlock) return std::nullopt;
    for (std::size_t i = 0; i < 8; ++i)
        if (ABlock[i] != kHeader[i]) return std::nullopt;
    // All 128 bytes, the checksum byte included, must add up to 0 modulo 256.
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < kBaseBlock; ++i)
        sum = static_cast<std::uint8_t>(sum + ABlock[i]);
    if (sum != 0) return std::nullopt;

    TEdidInfo info;
    // Three 5-bit letters, 1 = 'A', big-endian in bytes 8 and 9.
    const unsigned id = static_cast<unsigned>(ABlock[8]) << 8 | ABlock[9];
    for (int shift : {10, 5, 0}) {
        const unsigned letter = (id >> shift) & 0x1F;
        info.Vendor.push_back(letter >= 1 && letter <= 26 ? static_cast<wchar_t>(L'A' + letter - 1) : L'?');
    }
    info.ProductCode = static_cast<std::uint16_t>(ABlock[10] | ABlock[11] << 8);
    // Both zero means an undefined size; one alone is an aspect ratio, not a size.
    if (ABlock[21] != 0 && ABlock[22] != 0) {
        info.WidthCm = ABlock[21];
        info.HeightCm = ABlock[22];
    }
    for (std::size_t offset : kDescriptors) {
        const std::span<const std::uint8_t> d = ABlock.subspan(offset, 18);
        const bool timing = d[0] != 0 || d[1] != 0;
        if (timing && offset == kDescriptors[0]) {
            // Low eight bits in one byte, high four in the upper nibble of another: d[2] 0x80 with
            // d[4] 0x70 gives 0x780, which is 1920.
            info.Width = static_cast<std::uint32_t>(d[2] | (d[4] & 0xF0) << 4);
            info.Height = static_cast<std::uint32_t>(d[5] | (d[7] & 0xF0) << 4);
        } else if (!timing && d[3] == kNameTag && info.Name.empty()) {
            info.Name = DescriptorText(d);
        }
    }
    return info;
}

double DiagonalInches(std::uint32_t AWidthCm, std::uint32_t AHeightCm) {
    // 53 by 30 cm has a diagonal of about 60.9 cm, which is about 24 inches.
    return std::hypot(static_cast<double>(AWidthCm), static_cast<double>(AHeightCm)) / 2.54;
}

} // namespace vantora
