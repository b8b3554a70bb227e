/*
 * Tests SidBytesToText, which turns binary security identifiers into their S-1-... text, and
 * BytesToHex. The Sid helper lays out the bytes: revision, sub-authority count, a six-byte
 * big-endian authority, then each sub-authority as four little-endian bytes. Any malformed input
 * must give empty text.
 */
#include "core/text/Hex.h"
#include "core/process/SidText.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

std::vector<std::uint8_t> Sid(std::uint64_t authority, std::vector<std::uint32_t> subs,
                              std::uint8_t revision = 1) {
    // The count byte comes from subs.size(), so a case can declare more sub-authorities than the
    // limit.
    std::vector<std::uint8_t> b{revision, static_cast<std::uint8_t>(subs.size())};
    // Big-endian over six bytes: 0x100 becomes 00 00 00 00 01 00.
    for (int i = 5; i >= 0; --i)
        b.push_back(static_cast<std::uint8_t>(authority >> (8 * i)));
    // Little-endian: 544 becomes 20 02 00 00.
    for (std::uint32_t s : subs)
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(s >> (8 * i)));
    return b;
}

} // namespace

TEST(SidText, WritesTheStandardForm) {
    struct TCase {
        std::vector<std::uint8_t> Bytes;
        std::wstring Text;
    };
    // The authority 0x123456789ABC needs more than 32 bits and is written in hex with a 0x prefix;
    // smaller ones are written in decimal.
    const std::vector<TCase> cases = {
        {Sid(5, {18}), L"S-1-5-18"},
        {Sid(5, {32, 544}), L"S-1-5-32-544"},
        {Sid(0, {0}), L"S-1-0-0"},       // the null SID: authority 0 is written, not skipped
        {Sid(1, {}), L"S-1-1"},          // no sub-authorities
        {Sid(0x100, {7}), L"S-1-256-7"}, // a two-byte authority is one number
        {Sid(5, {21, 4000000000u, 1001}), L"S-1-5-21-4000000000-1001"},
        {Sid(0x0000'1234'5678'9ABCull, {1}), L"S-1-0x123456789ABC-1"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SidBytesToText(c.Bytes), c.Text);
}

TEST(SidText, InvalidSidsGiveEmptyText) {
    auto truncated = Sid(5, {21, 1, 2});
    truncated.pop_back();
    // Refused in order: no bytes, revision 2, one byte short of three sub-authorities, 16
    // sub-authorities, and a header that stops after two authority bytes.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {}, Sid(5, {18}, 2), truncated, Sid(5, std::vector<std::uint32_t>(16, 1)), {1, 0, 0, 0}};
    for (const auto& b : bad)
        EXPECT_EQ(SidBytesToText(b), L"");
}

TEST(BytesToHex, UpperCaseDigitsInOrder) {
    // Every byte becomes two upper-case digits, so 0x00 keeps its leading zero.
    const std::uint8_t bytes[] = {0x00, 0xAB, 0x7f, 0x10, 0xFF};
    EXPECT_EQ(BytesToHex(bytes), L"00AB7F10FF");
    EXPECT_EQ(BytesToHex({}), L"");
}
