#pragma once
// Synthetic process snapshots as the kernel lays them out, for either pointer width: each entry, its
// thread entries, then its name; the last entry's link is 0. Entry fields carry values derived from the
// process id, so tests can tell them apart.
#include "core/process/ProcessSnapshotView.h"
#include "tests/core/ByteBuffer.h"
#include <string>
#include <vector>

namespace vantora::test {

struct TFakeThread {
    std::uint64_t Id;
    std::uint32_t State, WaitReason;
    std::uint64_t StartAddress;
};
struct TFakeProcess {
    std::uint64_t Pid, ParentPid;
    std::u16string Name;
    std::vector<TFakeThread> Threads;
    std::uint64_t CreateTime = 0; // 0: 2000 + pid
};

inline constexpr std::uint64_t kBase = 0x7FF0'0000'1000ull;
inline constexpr std::uint64_t kBase32 = 0x0040'1000ull;

inline std::uint64_t BaseFor(TPointerWidth w) {
    return w == pw32 ? kBase32 : kBase;
}

// A chain as the kernel writes it: entry, its threads, then its name; the last entry's link is 0.
inline TByteBuffer BuildSnapshot(const std::vector<TFakeProcess>& procs, TPointerWidth w) {
    const TSnapshotLayout& l = SnapshotLayout(w);
    TByteBuffer b;
    std::size_t at = 0;
    for (std::size_t i = 0; i < procs.size(); ++i) {
        const TFakeProcess& p = procs[i];
        b.Put32(at + 4, p.Threads.size());
        b.Put64(at + 0x18, 1000 + p.Pid);                               // cycles
        b.Put64(at + 0x20, p.CreateTime ? p.CreateTime : 2000 + p.Pid); // create time
        b.Put64(at + 0x28, 3000 + p.Pid);                               // user time
        b.Put64(at + 0x30, 4000 + p.Pid);                               // kernel time
        b.Put32(at + l.BasePriorityOffset, 8);
        b.Put(at + l.ProcessIdOffset, p.Pid, w);
        b.Put(at + l.ParentIdOffset, p.ParentPid, w);
        b.Put32(at + l.HandleCountOffset, 50 + p.Pid);
        b.Put32(at + l.SessionIdOffset, 1);
        for (int k = 0; k < 12; ++k) // memory counters 100+k; the page-fault slot holds a 32-bit value
            b.Put(at + l.MemoryOffset + k * w, 100 + k, k == 2 ? 4 : w);
        for (int k = 0; k < 6; ++k)
            b.Put64(at + l.IOOffset + k * 8, 200 + k);
        std::size_t t = at + l.ProcessEntrySize;
        for (const TFakeThread& th : p.Threads) {
            b.Put64(t, 10);
            b.Put64(t + 8, 20);
            b.Put64(t + 16, 30);
            b.Put32(t + 24, 40);
            b.Put(t + l.ThreadStartAddressOffset, th.StartAddress, w);
            b.Put(t + l.ThreadClientIdOffset, p.Pid, w);
            b.Put(t + l.ThreadClientIdOffset + w, th.Id, w);
            b.Put32(t + l.ThreadPriorityOffset, 9);
            b.Put32(t + l.ThreadPriorityOffset + 4, 8);
            b.Put32(t + l.ThreadPriorityOffset + 8, 77);
            b.Put32(t + l.ThreadPriorityOffset + 12, th.State);
            b.Put32(t + l.ThreadPriorityOffset + 16, th.WaitReason);
            t += l.ThreadEntrySize;
        }
        b.Put16(at + l.ImageNameOffset, p.Name.size() * 2);
        b.Put16(at + l.ImageNameOffset + 2, p.Name.size() * 2 + 2);
        if (!p.Name.empty()) {
            b.Put(at + l.ImageNameBufferOffset, BaseFor(w) + t, w);
            t += b.PutText(t, p.Name) + 2;
        }
        b.Resize(t);
        b.Align(8);
        const std::size_t next = b.Size();
        b.Put32(at, i + 1 < procs.size() ? next - at : 0);
        at = next;
    }
    return b;
}

} // namespace vantora::test
