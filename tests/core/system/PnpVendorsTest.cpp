/*
 * Compresses text with zlib and feeds it to TPnpVendors::Load. The tests check how code=name lines
 * become a case-insensitive lookup, which malformed lines are skipped, and that a truncated stream
 * or one past a size limit fails. A failed Load is expected to leave the list empty, even after an
 * earlier Parse filled it.
 */
#include <gtest/gtest.h>
#include <zlib.h>
#include <string>
#include <vector>
#include "core/system/PnpVendors.h"

namespace vantora::pnp_test {

std::vector<std::uint8_t> Packed(const std::string& AText) {
    // compressBound gives the worst-case output size. compress2 writes the real size back into
    // size, so the vector is trimmed to it.
    uLongf size = compressBound(static_cast<uLong>(AText.size()));
    std::vector<std::uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, reinterpret_cast<const Bytef*>(AText.data()),
                        static_cast<uLong>(AText.size()), 9),
              Z_OK);
    out.resize(size);
    return out;
}

TEST(PnpVendors, InflatesAndParsesTheList) {
    // Large enough to take several inflate rounds.
    std::string text = "AAA=Alpha Devices\r\nbbb = Beta \xC3\x9C"
                       "ber\n\nno separator\nTOOLONG=x\nCCC=\n";
    // Codes Z10 to Z99 repeat about 33 times each. Only 90 distinct codes count, so the total is 2
    // (AAA, BBB) + 90 = 92; CCC has an empty name and TOOLONG has an overlong code, and neither is
    // kept.
    for (int i = 0; i < 3000; ++i)
        text += "Z" + std::to_string(10 + i % 90) + "=Vendor " + std::to_string(i) + "\n";
    TPnpVendors vendors;
    ASSERT_TRUE(vendors.Load(Packed(text)));
    EXPECT_EQ(vendors.Name(L"AAA"), L"Alpha Devices");
    EXPECT_EQ(vendors.Name(L"aaa"), L"Alpha Devices");
    // The spaces around the separator are trimmed and the UTF-8 bytes C3 9C decode to U+00DC.
    EXPECT_EQ(vendors.Name(L"BBB"), L"Beta \u00DCber");
    EXPECT_EQ(vendors.Name(L"CCC"), L"");
    EXPECT_EQ(vendors.Name(L"TOO"), L"");
    EXPECT_EQ(vendors.Name(L"Z10"), L"Vendor 0"); // the first entry of a code wins
    EXPECT_EQ(vendors.Count(), 2u + 90u);
}

TEST(PnpVendors, AnEmptyListLoadsAndADamagedStreamDoesNot) {
    TPnpVendors vendors;
    EXPECT_TRUE(vendors.Load(Packed("")));
    EXPECT_EQ(vendors.Count(), 0u);

    std::vector<std::uint8_t> cut = Packed("AAA=Alpha\nBBB=Beta\n");
    ASSERT_GT(cut.size(), 6u);
    // Erased rather than resized: GCC's object-size check misreads a shrinking resize in some compile
    // batches.
    cut.erase(cut.end() - 6, cut.end());
    // Fills the list first, so the zero count after the failing Load shows that a failure clears
    // earlier entries.
    vendors.Parse("AAA=Alpha");
    EXPECT_FALSE(vendors.Load(cut));
    EXPECT_EQ(vendors.Count(), 0u);
    // Four arbitrary bytes are not a zlib stream.
    EXPECT_FALSE(InflateZlib(std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(InflateZlib(Packed(std::string(5000, 'x')), 4096)); // past the size limit
}

} // namespace vantora::pnp_test
