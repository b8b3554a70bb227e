/*
 * Checks the TPM capability helpers. These are the fixed GetCapability command bytes for TPM 2.0
 * and 1.2, the parsing of a TPM 2.0 property answer into manufacturer, model and firmware, and the
 * parsing of a TPM 1.2 manufacturer answer. Put and Chars build big-endian answers by hand, and
 * the damaged-answer test tries every truncation of a good answer.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "core/system/TpmCapability.h"

namespace vantora::tpm_capability_test {

// Writes the low ABytes bytes of AValue, high byte first.
void Put(std::vector<std::uint8_t>& AOut, std::uint32_t AValue, int ABytes) {
    for (int i = ABytes - 1; i >= 0; --i)
        AOut.push_back(static_cast<std::uint8_t>(AValue >> (8 * i)));
}

// Packs four characters with the first one in the top byte, so "IFX\0" becomes 0x49465800.
std::uint32_t Chars(const char (&AText)[5]) {
    return std::uint32_t(std::uint8_t(AText[0])) << 24 | std::uint32_t(std::uint8_t(AText[1])) << 16 |
           std::uint32_t(std::uint8_t(AText[2])) << 8 | std::uint8_t(AText[3]);
}

// A TPM 2.0 answer to GetCapability(TPM_PROPERTIES) holding the given property/value pairs.
std::vector<std::uint8_t> Tpm20Answer(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& AProperties,
                                      std::uint32_t ACode = 0) {
    // The layout is a 2-byte tag, 4-byte size, 4-byte response code, 1-byte more-data flag, 4-byte
    // capability and 4-byte count, then 8 bytes per pair. The count therefore sits at bytes 15-18.
    std::vector<std::uint8_t> a;
    Put(a, 0x8001, 2);
    Put(a, 0, 4); // the size, set below
    Put(a, ACode, 4);
    Put(a, 0, 1); // no more data
    Put(a, 6, 4); // TPM_CAP_TPM_PROPERTIES
    Put(a, static_cast<std::uint32_t>(AProperties.size()), 4);
    for (auto [property, value] : AProperties) {
        Put(a, property, 4);
        Put(a, value, 4);
    }
    const auto size = static_cast<std::uint32_t>(a.size());
    // Writes the total length, big-endian, into bytes 2-5 once it is known.
    for (int i = 0; i < 4; ++i)
        a[2 + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    return a;
}

TEST(TpmCapability, CommandsAreTheTpmsBigEndianBytes) {
    // The expected bytes pin every field of each command, so any change to the builders fails
    // here.
    const std::vector<std::uint8_t> tpm20 = {0x80, 0x01, 0, 0, 0, 22, 0, 0, 0x01, 0x7A, 0,
                                             0,    0,    6, 0, 0, 1,  5, 0, 0,    0,    8};
    EXPECT_EQ(Tpm20IdentityCommand(), tpm20);
    const std::vector<std::uint8_t> tpm12 = {0, 0xC1, 0, 0, 0, 22, 0, 0, 0, 0x65, 0,
                                             0, 0,    5, 0, 0, 0,  4, 0, 0, 1,    3};
    EXPECT_EQ(Tpm12ManufacturerCommand(), tpm12);
}

TEST(TpmCapability, Tpm20IdentityFromItsFixedProperties) {
    // The model joins 0x106 and 0x107 and drops the NUL padding, giving SLB9670, while the zero
    // words add nothing. The firmware word 0x00070055 splits into 7 and 0x55 = 85, shown as 7.85.
    const auto answer = Tpm20Answer({{0x105, Chars("IFX\0")},
                                     {0x106, Chars("SLB9")},
                                     {0x107, Chars("670\0")},
                                     {0x108, 0},
                                     {0x109, 0},
                                     {0x10A, 0},
                                     {0x10B, 0x0007'0055},
                                     {0x10C, 0x0011'3800}});
    const auto id = ParseTpm20Identity(answer);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->Manufacturer, L"IFX");
    EXPECT_EQ(id->Model, L"SLB9670");
    EXPECT_EQ(id->Firmware, L"7.85");

    // Only the manufacturer: model and firmware stay empty.
    const auto bare = ParseTpm20Identity(Tpm20Answer({{0x105, Chars("INTC")}}));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Manufacturer, L"INTC");
    EXPECT_EQ(bare->Model, L"");
    EXPECT_EQ(bare->Firmware, L"");
}

TEST(TpmCapability, DamagedOrFailedAnswersGiveNothing) {
    const auto good = Tpm20Answer({{0x105, Chars("INTC")}, {0x10B, 0x0002'0000}});
    EXPECT_FALSE(ParseTpm20Identity(Tpm20Answer({{0x105, Chars("INTC")}}, 0x101))); // TPM_RC_FAILURE
    EXPECT_FALSE(ParseTpm20Identity(Tpm20Answer({{0x10B, 1}})));                    // no manufacturer
    // Every cut of a good answer short of its end is refused, never read past.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(ParseTpm20Identity(cut)) << n;
    }
    // A count larger than the pairs that follow.
    auto inflated = good;
    // Byte 18 is the low byte of the count, so this raises it to 255 while only two pairs follow.
    inflated[18] = 0xFF;
    EXPECT_FALSE(ParseTpm20Identity(inflated));
}

TEST(TpmCapability, Tpm12ManufacturerAndVersionTexts) {
    // A TPM 1.2 answer: 2-byte tag, 4-byte size, 4-byte return code, 4-byte data size, then the
    // four manufacturer characters.
    std::vector<std::uint8_t> a;
    Put(a, 0xC4, 2);
    Put(a, 18, 4);
    Put(a, 0, 4);
    Put(a, 4, 4);
    Put(a, Chars("STM "), 4);
    // The trailing space of the padded code is trimmed.
    EXPECT_EQ(ParseTpm12Manufacturer(a), L"STM");
    // Byte 9 is the low byte of the return code.
    a[9] = 0x26; // an error code
    EXPECT_FALSE(ParseTpm12Manufacturer(a));
    EXPECT_FALSE(ParseTpm12Manufacturer({}));

    // Only 1 and 2 map to version names; any other number gives an empty text.
    EXPECT_EQ(TpmVersionText(1), L"1.2");
    EXPECT_EQ(TpmVersionText(2), L"2.0");
    EXPECT_EQ(TpmVersionText(0), L"");
    EXPECT_EQ(TpmVersionText(3), L"");
}

} // namespace vantora::tpm_capability_test
