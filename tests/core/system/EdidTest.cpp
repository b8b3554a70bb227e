/*
 * Builds a 128-byte EDID block by hand, with a vendor, product code, physical size, preferred
 * resolution and a name descriptor, and checks what ParseEdid reads back. It also checks that
 * ParseEdid refuses blocks with a bad checksum, header or length. Every edited block is resealed
 * with Seal unless the checksum itself is meant to fail, so each refusal has a single cause.
 */
#include <gtest/gtest.h>
#include <array>
#include <cstdint>
#include <string>
#include "core/system/Edid.h"

namespace vantora::edid_test {

using TBlock = std::array<std::uint8_t, 128>;

// Sets the last byte so that all 128 bytes sum to zero modulo 256. When the first 127 bytes
// already sum to 0, 0x100 - 0 = 256 narrows to 0.
void Seal(TBlock& B) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < 127; ++i)
        sum = static_cast<std::uint8_t>(sum + B[i]);
    B[127] = static_cast<std::uint8_t>(0x100 - sum);
}

// "DEL", 53 x 30 cm, preferred 2560 x 1440, a name descriptor in the second slot.
TBlock Monitor() {
    TBlock b{};
    const std::uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), b.begin());
    // Three letters of five bits each, with A as 1: D=4, E=5, L=12 gives (4<<10)|(5<<5)|12 =
    // 0x10AC, stored high byte first in bytes 8 and 9.
    const unsigned id = (('D' - 'A' + 1) << 10) | (('E' - 'A' + 1) << 5) | ('L' - 'A' + 1);
    b[8] = static_cast<std::uint8_t>(id >> 8), b[9] = static_cast<std::uint8_t>(id);
    // The product code is little-endian, so these two bytes read back as 0x1234.
    b[10] = 0x34, b[11] = 0x12;
    b[21] = 53, b[22] = 30;
    b[54] = 0x56, b[55] = 0x5E;                    // pixel clock: a timing descriptor
    // 2560 is 0xA00, so byte 56 gets 0x00 and the high nibble of byte 58 gets 0xA; 1440 = 0x5A0
    // splits the same way over bytes 59 and 61.
    b[56] = 2560 & 0xFF, b[58] = (2560 >> 8) << 4; // horizontal active, upper nibble
    b[59] = 1440 & 0xFF, b[61] = (1440 >> 8) << 4;
    const char name[] = "U2720Q\n     ";
    // The second 18-byte descriptor starts at 54 + 18 = 72. The expected name shows that the
    // parser stops at the newline padding.
    b[72 + 3] = 0xFC;
    std::copy(name, name + 13, b.begin() + 72 + 5);
    Seal(b);
    return b;
}

TEST(Edid, ReadsVendorSizeResolutionAndName) {
    const TBlock b = Monitor();
    const auto info = ParseEdid(b);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Vendor, L"DEL");
    EXPECT_EQ(info->ProductCode, 0x1234);
    EXPECT_EQ(info->WidthCm, 53u);
    EXPECT_EQ(info->HeightCm, 30u);
    EXPECT_EQ(info->Width, 2560u);
    EXPECT_EQ(info->Height, 1440u);
    EXPECT_EQ(info->Name, L"U2720Q");
    // sqrt(53^2 + 30^2) = sqrt(3709) ≈ 60.90 cm, and 60.90 / 2.54 ≈ 23.98 inches.
    EXPECT_NEAR(DiagonalInches(53, 30), 23.98, 0.01);
}

TEST(Edid, RefusesDamagedBlocksAndKeepsUnstatedSizesEmpty) {
    TBlock badSum = Monitor();
    // Not resealed, so only the checksum is wrong.
    badSum[20] ^= 1;
    TBlock badHeader = Monitor();
    badHeader[0] = 1;
    Seal(badHeader);
    EXPECT_FALSE(ParseEdid(badSum));
    EXPECT_FALSE(ParseEdid(badHeader));
    // One byte short of a full block.
    EXPECT_FALSE(ParseEdid(std::span<const std::uint8_t>(Monitor().data(), 127)));

    // A projector states no size; an aspect ratio in one of the bytes is no size either.
    TBlock aspect = Monitor();
    aspect[21] = 0x4F, aspect[22] = 0;
    // Resealed, so only the size bytes decide the result.
    Seal(aspect);
    const auto info = ParseEdid(aspect);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->WidthCm, 0u);
    EXPECT_EQ(info->HeightCm, 0u);
}

} // namespace vantora::edid_test
