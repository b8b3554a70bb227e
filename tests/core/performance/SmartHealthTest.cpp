#include <gtest/gtest.h>
#include <cstdint>
#include <initializer_list>
#include <vector>
#include "core/performance/SmartAttributes.h"

namespace vantora::smart_health_test {

struct TAttribute {
    std::uint8_t Id;
    std::uint64_t Raw; // six bytes used
};

// An attribute table as a drive answers it: revision 0x10, then the entries in their slots.
std::vector<std::uint8_t> AttributeTable(std::initializer_list<TAttribute> AEntries) {
    std::vector<std::uint8_t> data(kSmartDataSize, 0);
    data[0] = 0x10;
    std::size_t at = 2;
    for (const TAttribute& a : AEntries) {
        data[at] = a.Id;
        data[at + 1] = 0x32; // flags
        data[at + 3] = 100;  // current and worst normalised values, never read as raw
        data[at + 4] = 100;
        for (std::size_t i = 0; i < 6; ++i)
            data[at + 5 + i] = static_cast<std::uint8_t>(a.Raw >> (8 * i));
        at += 12;
    }
    return data;
}

TEST(SmartHealth, PowerOnHoursAndRawValuesFromTheAttributeTable) {
    // Power-on hours in the low four raw bytes; a maker's count in the upper two is left out.
    const auto table = AttributeTable({{1, 0}, {9, 0x1234'0001'2345ull}, {194, 0x0028'0014'0025ull}});
    EXPECT_EQ(SmartPowerOnHours(table), 0x00012345u);
    EXPECT_EQ(SmartAttributeRaw(table, 9), 0x1234'0001'2345ull);
    // The temperature is the lowest raw byte: the others hold the lowest and highest seen.
    EXPECT_EQ(SmartTemperature(table), 0x25);
    EXPECT_FALSE(SmartAttributeRaw(table, 5));
    // Unused slots have id 0: asking for 0 finds nothing rather than an empty slot.
    EXPECT_FALSE(SmartAttributeRaw(table, 0));
    EXPECT_EQ(SmartPowerOnHours(AttributeTable({{194, 30}})), 0u);

    // The last of the 30 slots is read; an entry cut off by a short answer is not.
    std::vector<std::uint8_t> last(kSmartDataSize, 0);
    last[2 + 29 * 12] = 9;
    last[2 + 29 * 12 + 5] = 77;
    EXPECT_EQ(SmartPowerOnHours(last), 77u);
    EXPECT_EQ(SmartPowerOnHours(std::span(last).first(2 + 29 * 12 + 11)), 0u);
    EXPECT_EQ(SmartPowerOnHours({}), 0u);
}

TEST(SmartHealth, NvmeHealthLogTemperatureInKelvinAndPowerOnHours) {
    std::vector<std::uint8_t> page(512, 0);
    page[1] = (273 + 41) & 0xFF, page[2] = (273 + 41) >> 8;
    page[128] = 0x10, page[129] = 0x27; // 10000 hours
    TNvmeHealth h = ParseNvmeHealthLog(page);
    EXPECT_EQ(h.Temperature, 41);
    EXPECT_EQ(h.PowerOnHours, 10000u);

    // 0 K (not reported) and implausible values give no temperature; a count beyond 32 bits is capped.
    page[1] = 0, page[2] = 0;
    page[136] = 1;
    h = ParseNvmeHealthLog(page);
    EXPECT_EQ(h.Temperature, 0);
    EXPECT_EQ(h.PowerOnHours, 0xFFFFFFFFu);
    page[1] = 0xFF, page[2] = 0xFF;
    EXPECT_EQ(ParseNvmeHealthLog(page).Temperature, 0);

    // A page too short to hold the power-on hours is not read at all.
    page[1] = (273 + 30) & 0xFF, page[2] = (273 + 30) >> 8;
    EXPECT_EQ(ParseNvmeHealthLog(std::span(page).first(143)).Temperature, 0);
    EXPECT_EQ(ParseNvmeHealthLog(std::span(page).first(144)).Temperature, 30);
}

} // namespace vantora::smart_health_test
