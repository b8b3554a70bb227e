/*
 * Tests ReadHandleTable on byte buffers laid out by hand for three table kinds: the extended
 * system table, the legacy system table and a per-process snapshot. Every test runs at both 32-
 * and 64-bit pointer widths. The builders write each field at a computed offset through
 * TByteBuffer. Each parameterised test then checks decoded fields, and one checks how truncated
 * buffers are handled.
 */
#include "core/handles/HandleTable.h"
#include "tests/core/ByteBuffer.h"
#include <gtest/gtest.h>

using namespace vantora;
using namespace vantora::test;

namespace {

// The tables written field by field as the system lays them out, independently of the reader's layout table.
TByteBuffer ExtendedTable(TPointerWidth w, std::uint64_t count) {
    TByteBuffer b;
    const std::size_t p = w;
    // The count is written apart from the entries, so a count larger than the two entries written
    // exercises the reader's bounds check.
    b.Put(0, count, static_cast<int>(p));
    // With p = 8 the header is 16 bytes and each entry 40 (three pointers plus 16 bytes of 32- and
    // 16-bit fields); with p = 4 they are 8 and 28.
    const std::size_t header = 2 * p, entry = 3 * p + 16;
    const std::uint64_t handles[] = {0x4, 0x1'0044}; // the second does not fit 16 bits
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t at = header + i * entry;
        // At 32 bits only the low four bytes of this value are written, which is why the test
        // expects 0x1001 there.
        b.Put(at, 0xFFFF'8000'0000'1000ull + i, static_cast<int>(p)); // object
        b.Put(at + p, 0x10'0000 + i, static_cast<int>(p));            // owner beyond 16 bits
        b.Put(at + 2 * p, handles[i], static_cast<int>(p));
        b.Put32(at + 3 * p, 0x0012019F);
        b.Put16(at + 3 * p + 4, 7);       // back-trace index
        b.Put16(at + 3 * p + 6, 37 + i);  // type
        b.Put32(at + 3 * p + 8, 2);       // attributes
        b.Put32(at + 3 * p + 12, 0xAAAA); // reserved
    }
    return b;
}

TByteBuffer LegacyTable(TPointerWidth w) {
    TByteBuffer b;
    b.Put32(0, 2);
    // A 32-bit count padded to pointer alignment; each entry then holds 16-bit owner, 16-bit
    // field, type byte, attribute byte, 16-bit handle, a pointer-width object and 32-bit access,
    // so at 64 bits 20 bytes of fields are padded to 24.
    const std::size_t header = w == pw64 ? 8 : 4, entry = w == pw64 ? 24 : 16;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t at = header + i * entry;
        b.Put16(at, 1200 + i);
        b.Put16(at + 2, 9);
        b.Put(at + 4, 28, 1);
        b.Put(at + 5, 1, 1);
        b.Put16(at + 6, 0x40 + 4 * i);
        b.Put(at + 8, 0x8000'1000, w);
        b.Put32(at + 8 + w, 0x00100001);
    }
    // Extends the buffer to two full entries, covering the four bytes of padding after the last
    // field at 64 bits.
    b.Resize(header + 2 * entry);
    return b;
}

// These entries hold no process ID, which is why the reader takes the owner as a separate
// argument.
TByteBuffer ProcessTable(TPointerWidth w) {
    TByteBuffer b;
    const std::size_t p = w;
    b.Put(0, 2, static_cast<int>(p));
    const std::size_t header = 2 * p, entry = 3 * p + 16;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t at = header + i * entry;
        b.Put(at, 0x2'0010 + i * 4, static_cast<int>(p)); // handle value
        b.Put(at + p, 3, static_cast<int>(p));            // handle count
        b.Put(at + 2 * p, 5, static_cast<int>(p));        // pointer count
        b.Put32(at + 3 * p, 0x1F0003);
        b.Put32(at + 3 * p + 4, 12 + i);
        b.Put32(at + 3 * p + 8, 4);
    }
    b.Resize(header + 2 * entry);
    return b;
}

class HandleTableWidths : public testing::TestWithParam<TPointerWidth> {};

} // namespace

TEST_P(HandleTableWidths, ExtendedTableKeepsFullHandleValuesAndOwners) {
    const TPointerWidth w = GetParam();
    const TByteBuffer b = ExtendedTable(w, 2);
    std::vector<THandleTableEntry> out;
    ASSERT_TRUE(ReadHandleTable(b.Bytes, htkSystemEx, w, out));
    ASSERT_EQ(out.size(), 2u);
    // Handle 0x1'0044 and owner 0x10'0001 come back intact, so the extended reader does not narrow
    // them to 16 bits.
    EXPECT_EQ(out[1].Handle, 0x1'0044u);
    EXPECT_EQ(out[1].ProcessId, 0x10'0001u);
    // 37 + 1 from the builder's second entry; the 16-bit type field is read whole.
    EXPECT_EQ(out[1].TypeIndex, 38u);
    EXPECT_EQ(out[1].Access, 0x0012019Fu);
    EXPECT_EQ(out[1].Attributes, 2u);
    // At 32 bits only the low four bytes of the written object pointer exist.
    const std::uint64_t object = w == pw64 ? 0xFFFF'8000'0000'1001ull : 0x0000'1001ull;
    EXPECT_EQ(out[1].Object, object);
    EXPECT_EQ(out[0].Handle, 4u);
}

TEST_P(HandleTableWidths, LegacyTableReadsItsNarrowFields) {
    const TPointerWidth w = GetParam();
    const TByteBuffer b = LegacyTable(w);
    std::vector<THandleTableEntry> out;
    ASSERT_TRUE(ReadHandleTable(b.Bytes, htkSystem, w, out));
    ASSERT_EQ(out.size(), 2u);
    // Owner 1200 + 1 and handle 0x40 + 4 come from the builder's second entry.
    EXPECT_EQ(out[1].ProcessId, 1201u);
    EXPECT_EQ(out[1].Handle, 0x44u);
    EXPECT_EQ(out[1].TypeIndex, 28u);
    EXPECT_EQ(out[1].Attributes, 1u);
    EXPECT_EQ(out[1].Access, 0x00100001u);
    EXPECT_EQ(out[1].Object, 0x8000'1000u);
}

TEST_P(HandleTableWidths, ProcessSnapshotGivesEveryEntryTheOwner) {
    const TPointerWidth w = GetParam();
    const TByteBuffer b = ProcessTable(w);
    std::vector<THandleTableEntry> out;
    // The last argument, 4242, becomes every entry's ProcessId.
    ASSERT_TRUE(ReadHandleTable(b.Bytes, htkProcess, w, out, 4242));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].ProcessId, 4242u);
    // 0x2'0010 + 1 * 4 from the second entry.
    EXPECT_EQ(out[1].Handle, 0x2'0014u);
    EXPECT_EQ(out[1].Access, 0x1F0003u);
    EXPECT_EQ(out[1].TypeIndex, 13u);
    EXPECT_EQ(out[1].Attributes, 4u);
}

TEST_P(HandleTableWidths, CountBeyondTheBufferYieldsOnlyWholeEntries) {
    const TPointerWidth w = GetParam();
    // A count of 1000 with one byte cut off leaves just the first entry whole; the reader returns
    // it and succeeds instead of failing.
    TByteBuffer b = ExtendedTable(w, 1000);
    b.Resize(b.Size() - 1); // the second entry is cut short
    // out starts with three entries to show the reader replaces its contents rather than
    // appending.
    std::vector<THandleTableEntry> out{THandleTableEntry{}, THandleTableEntry{}, THandleTableEntry{}};
    ASSERT_TRUE(ReadHandleTable(b.Bytes, htkSystemEx, w, out));
    EXPECT_EQ(out.size(), 1u);
    // Three bytes cannot hold the pointer-sized count at either width, so the read fails and still
    // leaves out empty.
    EXPECT_FALSE(ReadHandleTable(std::span(b.Bytes).first(3), htkSystemEx, w, out));
    EXPECT_TRUE(out.empty());
}

// The name generator labels instances w32 and w64 instead of index numbers.
INSTANTIATE_TEST_SUITE_P(Widths, HandleTableWidths, testing::Values(pw32, pw64),
                         [](const auto& AInfo) { return AInfo.param == pw32 ? "w32" : "w64"; });
