/*
 * Builds SMBIOS tables in memory and checks what ParseSmbios takes from them. This covers
 * firmware, system, baseboard and processor strings and figures, memory devices with their size
 * encodings, and how the walk over a damaged table stops inside the buffer. Structure forms one
 * structure and MemoryDevice fills a type 17 formatted part at its field offsets. Raw puts an
 * 8-byte header carrying the version and the table length in front of the joined structures.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "core/system/Smbios.h"

namespace vantora::smbios_test {

using TBytes = std::vector<std::uint8_t>;

// One structure: type, the formatted part after its 4-byte header, then its strings.
TBytes Structure(std::uint8_t AType, TBytes AFormatted, std::vector<std::string> AStrings) {
    // Byte 1 is the length of the formatted part including the 4-byte header. Bytes 2-3, the
    // handle, stay zero.
    TBytes s{AType, static_cast<std::uint8_t>(4 + AFormatted.size()), 0x00, 0x00};
    s.insert(s.end(), AFormatted.begin(), AFormatted.end());
    for (const std::string& t : AStrings) {
        s.insert(s.end(), t.begin(), t.end());
        s.push_back(0);
    }
    // A string set ends in a double NUL, so an empty set still needs two zero bytes: this one and
    // the one pushed next.
    if (AStrings.empty()) s.push_back(0);
    s.push_back(0);
    return s;
}

TBytes Raw(std::vector<TBytes> AStructures, std::uint8_t AMajor = 3, std::uint8_t AMinor = 2) {
    TBytes table;
    for (const TBytes& s : AStructures)
        table.insert(table.end(), s.begin(), s.end());
    const auto n = static_cast<std::uint32_t>(table.size());
    // Bytes 1 and 2 hold the version and bytes 4-7 the table length, little-endian. Only the low
    // 16 bits are filled, which covers these small tables.
    TBytes raw{0, AMajor, AMinor, 0, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0, 0};
    raw.insert(raw.end(), table.begin(), table.end());
    return raw;
}

// A memory device (type 17) with size word, form factor, type and speed at their offsets.
TBytes MemoryDevice(std::uint16_t ASize, std::uint8_t AForm, std::uint8_t AType, std::uint16_t ASpeed,
                    std::uint32_t AExtended = 0) {
    // Field offsets count from the start of the structure, so each index subtracts the 4-byte
    // header. The part reaches 0x22 so that it holds the 32-bit extended size at 0x1C.
    TBytes f(0x22 - 4, 0);
    auto put16 = [&](std::size_t AOffset, std::uint16_t v) {
        f[AOffset - 4] = static_cast<std::uint8_t>(v);
        f[AOffset - 3] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(0x0C, ASize);
    f[0x0E - 4] = AForm;
    f[0x12 - 4] = AType;
    put16(0x15, ASpeed);
    for (int i = 0; i < 4; ++i)
        f[0x1C - 4 + i] = static_cast<std::uint8_t>(AExtended >> (8 * i));
    return Structure(17, f, {});
}

TEST(Smbios, ReadsTheStringsAndFiguresOfEachStructure) {
    TBytes bios(0x18 - 4, 0);
    // String fields hold 1-based indices into the structure's strings. 0x14 and 0x15 are plain
    // numbers, expected back as release 5 and 17.
    bios[0x04 - 4] = 1, bios[0x05 - 4] = 2, bios[0x08 - 4] = 3, bios[0x14 - 4] = 5, bios[0x15 - 4] = 17;
    TBytes system(0x1B - 4, 0);
    system[0x04 - 4] = 1, system[0x05 - 4] = 2, system[0x07 - 4] = 3, system[0x19 - 4] = 4;
    system[0x1A - 4] = 5;
    TBytes board(0x08 - 4, 0);
    // The manufacturer is at index 2 and the product at index 1. A zero index means no string and
    // gives an empty version.
    board[0x04 - 4] = 2, board[0x05 - 4] = 1, board[0x06 - 4] = 0; // strings out of order, no version
    TBytes cpu(0x28 - 4, 0);
    // Bytes 0x14-0x15 hold 0x0BB8 little-endian, which is 3000 MHz. Bytes 0x23 and 0x25 hold the
    // core and thread counts.
    cpu[0x10 - 4] = 1, cpu[0x14 - 4] = 0xB8, cpu[0x15 - 4] = 0x0B, cpu[0x23 - 4] = 8, cpu[0x25 - 4] = 16;
    const TSmbiosInfo info = ParseSmbios(Raw({
        Structure(0, bios, {"Acme BIOS", "1.2.3", "01/02/2024"}),
        Structure(1, system, {"Acme", "Box 9", "SN123", "SKU-1", " Family "}),
        Structure(2, board, {"B-9", "Board Maker"}),
        Structure(4, cpu, {"Fast CPU @ 3.0GHz"}),
        MemoryDevice(8192, 0x09, 0x1A, 3200),
        MemoryDevice(0, 0x09, 0x1A, 0),
        Structure(127, {}, {}),
    }));
    ASSERT_TRUE(info.Present);
    EXPECT_EQ(info.Major, 3);
    EXPECT_EQ(info.Minor, 2);
    EXPECT_EQ(info.BIOSVendor, L"Acme BIOS");
    EXPECT_EQ(info.BIOSVersion, L"1.2.3");
    EXPECT_EQ(info.BIOSReleaseDate, L"01/02/2024");
    EXPECT_EQ(info.BIOSMajorRelease, 5);
    EXPECT_EQ(info.BIOSMinorRelease, 17);
    EXPECT_EQ(info.SystemManufacturer, L"Acme");
    EXPECT_EQ(info.SystemProductName, L"Box 9");
    EXPECT_EQ(info.SystemSerial, L"SN123");
    EXPECT_EQ(info.SystemSKU, L"SKU-1");
    // The padding spaces around " Family " are trimmed.
    EXPECT_EQ(info.SystemFamily, L"Family");
    EXPECT_EQ(info.BaseBoardManufacturer, L"Board Maker");
    EXPECT_EQ(info.BaseBoardProduct, L"B-9");
    EXPECT_EQ(info.BaseBoardVersion, L"");
    EXPECT_EQ(info.ProcessorVersion, L"Fast CPU @ 3.0GHz");
    EXPECT_EQ(info.ProcessorMaxMHz, 3000u);
    EXPECT_EQ(info.ProcessorCores, 8u);
    EXPECT_EQ(info.ProcessorThreads, 16u);
    ASSERT_EQ(info.MemoryDevices.size(), 2u);
    EXPECT_EQ(info.MemoryDevices[0].SizeMB, 8192u);
    EXPECT_EQ(info.MemoryDevices[0].SpeedMHz, 3200u);
    EXPECT_EQ(MemoryTypeName(info.MemoryDevices[0].Type), L"DDR4");
    EXPECT_EQ(MemoryFormFactorName(info.MemoryDevices[0].FormFactor), L"DIMM");
    // An empty slot of size 0 is still listed as a device.
    EXPECT_EQ(info.MemoryDevices[1].SizeMB, 0u);
}

TEST(Smbios, MemorySizesInKilobytesAndInTheExtendedField) {
    // 0x8000|2048 sets bit 15, which marks the size in kilobytes: 2048 KB = 2 MB. 0x7FFF defers to
    // the extended field, here 65536 MB, and 0xFFFF means unknown and gives 0.
    const TSmbiosInfo info =
        ParseSmbios(Raw({MemoryDevice(0x8000 | 2048, 9, 0x18, 0), MemoryDevice(0x7FFF, 9, 0x22, 4800, 65536),
                         MemoryDevice(0xFFFF, 9, 0x22, 0)}));
    ASSERT_EQ(info.MemoryDevices.size(), 3u);
    EXPECT_EQ(info.MemoryDevices[0].SizeMB, 2u);
    EXPECT_EQ(info.MemoryDevices[1].SizeMB, 65536u);
    EXPECT_EQ(info.MemoryDevices[2].SizeMB, 0u); // unknown size
}

TEST(Smbios, DamagedTablesEndTheWalkWithoutReadingPastTheBuffer) {
    // Four formatted bytes of 1 make every string field point at "Maker".
    const TBytes good = Structure(1, TBytes(0x08 - 4, 1), {"Maker"});
    struct TCase {
        const char* What;
        TBytes Raw;
        bool Present;
        std::wstring Manufacturer;
    };
    TBytes lengthPastEnd = Raw({good});
    // With a stated length of 0xFFFF the first structure is still read, so the walk keeps to the
    // real buffer size.
    lengthPastEnd[4] = 0xFF, lengthPastEnd[5] = 0xFF; // the stated length is longer than the buffer
    TBytes unterminated = Raw({good});
    unterminated.pop_back(); // the string set loses its two NULs
    unterminated.pop_back();
    // The header length is fixed to match the shortened table, so only the missing terminator is
    // damaged. The expected empty manufacturer shows the structure's string is not read.
    unterminated[4] = static_cast<std::uint8_t>(unterminated.size() - 8);
    TBytes shortFormatted = Raw({good, Structure(17, {}, {})});
    // This is byte 1 of the second structure, just after the 8-byte header and the first
    // structure.
    shortFormatted[8 + good.size() + 1] = 2; // a formatted length below the header's own 4 bytes
    const TCase cases[] = {
        {"empty", {}, false, L""},
        {"header only", {0, 3, 0, 0, 0, 0, 0, 0}, true, L""},
        {"length past the end", lengthPastEnd, true, L"Maker"},
        {"unterminated strings", unterminated, true, L""},
        {"short formatted part", shortFormatted, true, L"Maker"},
    };
    for (const TCase& c : cases) {
        const TSmbiosInfo info = ParseSmbios(c.Raw);
        EXPECT_EQ(info.Present, c.Present) << c.What;
        EXPECT_EQ(info.SystemManufacturer, c.Manufacturer) << c.What;
        // None of these tables leaves a memory device, even the one whose second structure is type
        // 17.
        EXPECT_TRUE(info.MemoryDevices.empty()) << c.What;
    }
}

} // namespace vantora::smbios_test
