/*
 * Builds synthetic process snapshots at both pointer widths, hands them to TSnapshotView::Assign
 * with the base address the name pointers are relative to, and reads entries and threads back
 * through Entry and Thread. Every field is written as a value derived from the process id, so each
 * expectation can be traced to its source. Further cases check that every shorter prefix and each
 * kind of damaged link, thread count or name pointer is refused. They also check that a refused
 * Assign leaves an empty view that can still accept a good buffer.
 */
#include "core/ProcessSnapshotView.h"
#include "ByteBuffer.h"
#include <functional>
#include <gtest/gtest.h>

using namespace vantora;
using vantora::test::TByteBuffer;

namespace {

// One thread entry: Id becomes the second half of the client id, and StartAddress is written with
// only as many bytes as the pointer width.
struct TFakeThread {
    std::uint64_t Id;
    std::uint32_t State, WaitReason;
    std::uint64_t StartAddress;
};
// One process entry; an empty Name writes a zero length and leaves the name pointer zero.
struct TFakeProcess {
    std::uint64_t Pid, ParentPid;
    std::u16string Name;
    std::vector<TFakeThread> Threads;
};

// The address the buffer is taken to sit at: name pointers are written as this base plus the
// name's offset, so the view has to subtract it to find the text.
constexpr std::uint64_t kBase = 0x7FF0'0000'1000ull;
// Kept below 4 GB so it fits a 4-byte pointer.
constexpr std::uint64_t kBase32 = 0x0040'1000ull;

std::uint64_t BaseFor(TPointerWidth w) {
    return w == pw32 ? kBase32 : kBase;
}

// A chain as the kernel writes it: entry, its threads, then its name; the last entry's link is 0.
TByteBuffer BuildSnapshot(const std::vector<TFakeProcess>& procs, TPointerWidth w) {
    // w doubles as the pointer size in bytes, both as Put's byte count and in the k * w strides
    // below.
    const TSnapshotLayout& l = SnapshotLayout(w);
    TByteBuffer b;
    std::size_t at = 0;
    for (std::size_t i = 0; i < procs.size(); ++i) {
        const TFakeProcess& p = procs[i];
        // The link at offset 0 is written last, once the entry's full size with threads, name and
        // padding is known.
        b.Put32(at + 4, p.Threads.size());
        // For pid 1234 these give cycles 2234, create 3234, user 4234 and kernel 5234, the values
        // the first test expects.
        b.Put64(at + 0x18, 1000 + p.Pid); // cycles
        b.Put64(at + 0x20, 2000 + p.Pid); // create time
        b.Put64(at + 0x28, 3000 + p.Pid); // user time
        b.Put64(at + 0x30, 4000 + p.Pid); // kernel time
        b.Put32(at + l.BasePriorityOffset, 8);
        b.Put(at + l.ProcessIdOffset, p.Pid, w);
        b.Put(at + l.ParentIdOffset, p.ParentPid, w);
        b.Put32(at + l.HandleCountOffset, 50 + p.Pid);
        b.Put32(at + l.SessionIdOffset, 1);
        for (int k = 0; k < 12; ++k) // memory counters 100+k; the page-fault slot holds a 32-bit value
            b.Put(at + l.MemoryOffset + k * w, 100 + k, k == 2 ? 4 : w);
        for (int k = 0; k < 6; ++k)
            b.Put64(at + l.IOOffset + k * 8, 200 + k);
        // Thread entries follow the fixed part of the process entry directly.
        std::size_t t = at + l.ProcessEntrySize;
        for (const TFakeThread& th : p.Threads) {
            // Kernel, user and create times and the wait time are the same for every thread, so
            // only the per-thread fields tell threads apart.
            b.Put64(t, 10);
            b.Put64(t + 8, 20);
            b.Put64(t + 16, 30);
            b.Put32(t + 24, 40);
            b.Put(t + l.ThreadStartAddressOffset, th.StartAddress, w);
            // The client id is the process id followed by the thread id, each w bytes wide.
            b.Put(t + l.ThreadClientIdOffset, p.Pid, w);
            b.Put(t + l.ThreadClientIdOffset + w, th.Id, w);
            b.Put32(t + l.ThreadPriorityOffset, 9);
            b.Put32(t + l.ThreadPriorityOffset + 4, 8);
            b.Put32(t + l.ThreadPriorityOffset + 8, 77);
            b.Put32(t + l.ThreadPriorityOffset + 12, th.State);
            b.Put32(t + l.ThreadPriorityOffset + 16, th.WaitReason);
            t += l.ThreadEntrySize;
        }
        // Counted string: the length in bytes without the terminator, then the maximum length
        // including it; "System" gives 12 and 14.
        b.Put16(at + l.ImageNameOffset, p.Name.size() * 2);
        b.Put16(at + l.ImageNameOffset + 2, p.Name.size() * 2 + 2);
        if (!p.Name.empty()) {
            b.Put(at + l.ImageNameBufferOffset, BaseFor(w) + t, w);
            // Advancing by two extra bytes and then resizing to t leaves a zero terminator after
            // the text.
            t += b.PutText(t, p.Name) + 2;
        }
        b.Resize(t);
        // Pads to a multiple of 8, so each next entry starts aligned.
        b.Align(8);
        const std::size_t next = b.Size();
        // The link is the distance from this entry to the next one, not an absolute offset.
        b.Put32(at, i + 1 < procs.size() ? next - at : 0);
        at = next;
    }
    return b;
}

// Entry 0 has no name and two threads. Entry 2 has a non-ASCII name and a thread start above 4 GB,
// whose upper bytes a 4-byte write drops.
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
    // The base must be the one used when the buffer was built, or every name pointer would land
    // outside it.
    ASSERT_TRUE(v.Assign(b.Bytes, w, BaseFor(w)));
    ASSERT_EQ(v.Count(), 3u);
    EXPECT_EQ(v.Entry(0).ImageName(), L"");
    EXPECT_EQ(v.Entry(0).ThreadCount(), 2u);
    EXPECT_EQ(v.Entry(1).ImageName(), L"System");

    const TSnapshotEntry e = v.Entry(2);
    EXPECT_EQ(e.ProcessId(), 1234u);
    EXPECT_EQ(e.ParentProcessId(), 4u);
    EXPECT_EQ(e.ImageName(), L"child-\u00e9.exe");
    EXPECT_EQ(e.CycleTime(), 2234u);
    EXPECT_EQ(e.CreateTime(), 3234);
    EXPECT_EQ(e.UserTime(), 4234);
    EXPECT_EQ(e.KernelTime(), 5234);
    EXPECT_EQ(e.BasePriority(), 8);
    // 50 + 1234.
    EXPECT_EQ(e.HandleCount(), 1284u);
    EXPECT_EQ(e.SessionId(), 1u);
    const TSnapshotMemory m = e.Memory();
    EXPECT_EQ(m.PeakVirtualSize, 100u);
    // Slot 2 holds 102 at both widths, because the slot's other bytes stay zero; WorkingSetSize is
    // slot 4 and PrivatePageCount slot 11.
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
    // At 4 bytes only the low half 0x12345678 was written, so that is all the view can return.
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
        // Every length from 0 up to the full size minus 8 is tried. Each must fail and leave Count
        // at 0, so a refused Assign never keeps a partial chain.
        std::vector<std::uint8_t> cut(b.Bytes.begin(), b.Bytes.begin() + n);
        EXPECT_FALSE(v.Assign(cut, w, BaseFor(w))) << "length " << n;
        EXPECT_EQ(v.Count(), 0u);
    }
}

TEST_P(SnapshotView, RejectsInconsistentEntries) {
    const TPointerWidth w = GetParam();
    const TSnapshotLayout& l = SnapshotLayout(w);
    const TByteBuffer good = BuildSnapshot(kProcs, w);
    // The first link, read as little-endian, is the second entry's offset because entry 0 starts
    // at 0.
    const std::uint32_t secondEntry = good.Bytes[0] | (good.Bytes[1] << 8);
    struct TCase {
        const char* What;
        std::function<void(TByteBuffer&)> Damage;
    };
    // A link of 8 points inside entry 0's fixed part. Three threads on entry 0, which has two, run
    // over its name and padding. A name pointer at base minus 2 or near the end, or one that
    // wraps, lies outside the buffer.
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
        // Each case damages a fresh copy, so only one fault is present at a time.
        TByteBuffer b = good;
        c.Damage(b);
        EXPECT_FALSE(v.Assign(b.Bytes, w, BaseFor(w))) << c.What;
    }
    // The same view takes a good buffer again afterwards.
    EXPECT_TRUE(v.Assign(good.Bytes, w, BaseFor(w)));
    // No state from the refused buffers survives.
    EXPECT_EQ(v.Count(), 3u);
}

// Test names get an x86 or x64 suffix instead of the enum value.
INSTANTIATE_TEST_SUITE_P(Widths, SnapshotView, testing::Values(pw32, pw64),
                         [](const auto& info) { return info.param == pw32 ? "x86" : "x64"; });
