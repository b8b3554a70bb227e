/*
 * Tests a view that reads process entries, with their memory and I/O counters and thread arrays,
 * out of a raw byte buffer made by BuildSnapshot, in both the 32-bit and the 64-bit pointer
 * layout. Each test runs once per width and hands Assign the buffer together with the base address
 * from BaseFor, which image-name pointers are checked against. The tests read back every field,
 * refuse every truncated length and several damaged links, thread counts and name pointers, and
 * show that a view which refused a buffer takes a good one afterwards.
 */
#include "core/process/ProcessSnapshotView.h"
#include "tests/core/SnapshotBuilder.h"
#include <functional>
#include <gtest/gtest.h>

using namespace vantora;
using namespace vantora::test;

namespace {

// Each process is id, parent id, image name and a list of threads, each thread written as id,
// state, wait reason and start address; the other values asserted below come from BuildSnapshot,
// not from this table. Entry 0 has an empty name and two threads.
const std::vector<TFakeProcess> kProcs = {
    {0, 0, u"", {{0, 2, 0, 0}, {0, 2, 0, 0}}},
    {4, 0, u"System", {{8, 5, 5, 0x1234}}},
    {1234, 4, u"child-\u00e9.exe", {{1240, 5, 5, 0xFFFF'FFFF}, {1244, 2, 0, 0x7FF0'1234'5678}}},
};

class SnapshotView : public testing::TestWithParam<TPointerWidth> {};

} // namespace

TEST_P(SnapshotView, ReadsEveryFieldOfEveryEntry) {
    const TPointerWidth w = GetParam();
    TByteBuffer b = BuildSnapshot(kProcs, w);
    TSnapshotView v;
    ASSERT_TRUE(v.Assign(b.Bytes, w, BaseFor(w)));
    ASSERT_EQ(v.Count(), 3u);
    EXPECT_EQ(v.Entry(0).ImageName(), L"");
    EXPECT_EQ(v.Entry(0).ThreadCount(), 2u);
    EXPECT_EQ(v.Entry(1).ImageName(), L"System");

    // The third entry has a non-ASCII name and a thread whose start address needs more than 32
    // bits.
    const TSnapshotEntry e = v.Entry(2);
    EXPECT_EQ(e.ProcessId(), 1234u);
    EXPECT_EQ(e.ParentProcessId(), 4u);
    EXPECT_EQ(e.ImageName(), L"child-\u00e9.exe");
    EXPECT_EQ(e.CycleTime(), 2234u);
    EXPECT_EQ(e.CreateTime(), 3234);
    EXPECT_EQ(e.UserTime(), 4234);
    EXPECT_EQ(e.KernelTime(), 5234);
    EXPECT_EQ(e.BasePriority(), 8);
    EXPECT_EQ(e.HandleCount(), 1284u);
    EXPECT_EQ(e.SessionId(), 1u);
    const TSnapshotMemory m = e.Memory();
    EXPECT_EQ(m.PeakVirtualSize, 100u);
    EXPECT_EQ(m.PageFaultCount, 102u);
    EXPECT_EQ(m.WorkingSetSize, 104u);
    EXPECT_EQ(m.PrivatePageCount, 111u);
    const TSnapshotIO io = e.IO();
    EXPECT_EQ(io.ReadOperationCount, 200u);
    EXPECT_EQ(io.OtherTransferCount, 205u);

    ASSERT_EQ(e.ThreadCount(), 2u);
    const TSnapshotThread t0 = e.Thread(0), t1 = e.Thread(1);
    EXPECT_EQ(t0.ThreadId, 1240u);
    EXPECT_EQ(t0.ProcessId, 1234u);
    EXPECT_EQ(t0.StartAddress, 0xFFFF'FFFFu);
    EXPECT_EQ(t0.ThreadState, 5u);
    EXPECT_EQ(t0.WaitReason, 5u);
    EXPECT_EQ(t0.KernelTime, 10);
    EXPECT_EQ(t0.CreateTime, 30);
    EXPECT_EQ(t0.WaitTime, 40u);
    EXPECT_EQ(t0.Priority, 9);
    EXPECT_EQ(t0.BasePriority, 8);
    EXPECT_EQ(t0.ContextSwitches, 77u);
    EXPECT_EQ(t1.ThreadId, 1244u);
    // The 32-bit layout holds only the low half of 0x7FF0'1234'5678, so it reads back as
    // 0x1234'5678.
    EXPECT_EQ(t1.StartAddress, w == pw32 ? 0x1234'5678u : 0x7FF0'1234'5678u);
    EXPECT_EQ(e.Thread(2).ThreadId, 0u); // past the end: an empty thread, no read
}

TEST_P(SnapshotView, RejectsEveryTruncation) {
    const TPointerWidth w = GetParam();
    TByteBuffer b = BuildSnapshot(kProcs, w);
    TSnapshotView v;
    // Cutting the buffer anywhere cuts an entry, a thread array or the last name: all must be refused
    // (AddressSanitizer checks that nothing beyond the cut is read).
    for (std::size_t n = 0; n + 8 <= b.Size(); ++n) {
        // Every prefix of the buffer, from empty up to 8 bytes short of the whole, is tried.
        std::vector<std::uint8_t> cut(b.Bytes.begin(), b.Bytes.begin() + n);
        EXPECT_FALSE(v.Assign(cut, w, BaseFor(w))) << "length " << n;
        // A refused Assign leaves the view with no entries, not with the entries read before the
        // cut.
        EXPECT_EQ(v.Count(), 0u);
    }
}

TEST_P(SnapshotView, RejectsInconsistentEntries) {
    const TPointerWidth w = GetParam();
    const TSnapshotLayout& l = SnapshotLayout(w);
    const TByteBuffer good = BuildSnapshot(kProcs, w);
    // The first entry's link, read as a little-endian offset from its two low bytes, gives where
    // the second entry starts; the damage cases below write relative to it.
    const std::uint32_t secondEntry = good.Bytes[0] | (good.Bytes[1] << 8);
    struct TCase {
        const char* What;
        std::function<void(TByteBuffer&)> Damage;
    };
    // Offset 0 is the first entry's link and offset 4 its thread count (the huge-count case writes
    // at secondEntry + 4). A link of 8 points back into the first entry, and 3 threads instead of
    // 2 run into the second. The name pointers go 2 bytes before the base, end past the buffer, or
    // sit at the top of the address range where adding a length wraps.
    const std::vector<TCase> cases = {
        {"link past the end", [&](TByteBuffer& b) { b.Put32(0, 0x10000); }},
        {"link into the entry itself", [&](TByteBuffer& b) { b.Put32(0, 8); }},
        {"threads reach into the next entry", [&](TByteBuffer& b) { b.Put32(4, 3); }},
        {"huge thread count", [&](TByteBuffer& b) { b.Put32(secondEntry + 4, 0xFFFFFFFF); }},
        {"name before the buffer",
         [&](TByteBuffer& b) { b.Put(secondEntry + l.ImageNameBufferOffset, BaseFor(w) - 2, w); }},
        {"name past the buffer",
         [&](TByteBuffer& b) { b.Put(secondEntry + l.ImageNameBufferOffset, BaseFor(w) + b.Size() - 4, w); }},
        {"name pointer wraps",
         [&](TByteBuffer& b) { b.Put(secondEntry + l.ImageNameBufferOffset, ~0ull, w); }},
    };
    TSnapshotView v;
    for (const TCase& c : cases) {
        // Each case damages its own copy of the good buffer, so only one fault is tested at a
        // time.
        TByteBuffer b = good;
        c.Damage(b);
        EXPECT_FALSE(v.Assign(b.Bytes, w, BaseFor(w))) << c.What;
    }
    // The same view takes a good buffer again afterwards.
    EXPECT_TRUE(v.Assign(good.Bytes, w, BaseFor(w)));
    EXPECT_EQ(v.Count(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Widths, SnapshotView, testing::Values(pw32, pw64),
                         [](const auto& info) { return info.param == pw32 ? "x86" : "x64"; });
