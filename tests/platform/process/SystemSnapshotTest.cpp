/*
 * Tests the system process snapshot and the reading of another process's startup data.
 * TSystemSnapshot::Take fills a buffer that View presents as indexed entries, which FindPid
 * searches by process id. A started TChildProcess gives a known entry, and that entry must be gone
 * from a later Take into the same snapshot once the child finishes. ReadProcessStartup is compared
 * with the child's own command line, image and environment. ReadHalvingDown is driven by a fake
 * reader whose readable memory ends at a chosen byte count.
 */
#include "platform/process/SystemSnapshot.h"
#include "platform/process/ProcessMemory.h"
#include "tests/platform/ChildProcess.h"
#include <gtest/gtest.h>
#include <cstring>
#include <optional>
#include <vector>

using namespace vantora;
using vantora::test::TChildProcess;

namespace {

// Linear search that returns the first entry with that id, or nothing when the view holds none.
std::optional<TSnapshotEntry> FindPid(const TSnapshotView& v, DWORD pid) {
    for (std::size_t i = 0; i < v.Count(); ++i)
        if (v.Entry(i).ProcessId() == pid) return v.Entry(i);
    return std::nullopt;
}

} // namespace

TEST(SystemSnapshot, FindsOwnProcessAndChildUntilItEnds) {
    TChildProcess child;
    ASSERT_TRUE(child.Started());
    // A tiny first buffer makes the query grow it.
    TSystemSnapshot snap(64);
    ASSERT_TRUE(snap.Take()) << std::hex << snap.LastStatus();
    // A buffer larger than the 64 bytes first given shows that the query grew it. Three entries is
    // a floor: this process and its child are two of them.
    EXPECT_GT(snap.BufferSize(), 64u);
    const TSnapshotView& v = snap.View();
    EXPECT_GE(v.Count(), 3u);

    auto self = FindPid(v, ::GetCurrentProcessId());
    ASSERT_TRUE(self);
    EXPECT_EQ(self->ImageName(), L"tests_platform.exe");
    EXPECT_GE(self->ThreadCount(), 1u);
    // The thread running this test must be listed among this process's threads.
    bool ownThreadSeen = false;
    for (std::uint32_t i = 0; i < self->ThreadCount(); ++i)
        ownThreadSeen |= self->Thread(i).ThreadId == ::GetCurrentThreadId();
    EXPECT_TRUE(ownThreadSeen);
    EXPECT_GT(self->Memory().WorkingSetSize, 0u);
    EXPECT_GT(self->CreateTime(), 0);

    auto entry = FindPid(v, child.Pid());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->ImageName(), L"vantora_childproc.exe");
    EXPECT_EQ(entry->ParentProcessId(), ::GetCurrentProcessId());

    // The same snapshot object is reused. After Finish, the child's id must be absent while this
    // process is still found.
    child.Finish();
    ASSERT_TRUE(snap.Take());
    EXPECT_FALSE(FindPid(snap.View(), child.Pid()));
    EXPECT_TRUE(FindPid(snap.View(), ::GetCurrentProcessId()));
}

TEST(ProcessStartup, ReadsCommandLineImageAndEnvironmentOfAChild) {
    TChildProcess child;
    ASSERT_TRUE(child.Started());
    const TProcessStartup s = ReadProcessStartup(child.Handle());
    ASSERT_TRUE(s.CommandLine);
    EXPECT_EQ(*s.CommandLine, child.CommandLine());
    ASSERT_TRUE(s.ImagePath);
    EXPECT_EQ(s.ImagePath->substr(s.ImagePath->find_last_of(L'\\') + 1), L"vantora_childproc.exe");
    ASSERT_TRUE(s.Environment);
    EXPECT_NE(s.Environment->find(TChildProcess::kMarker), std::wstring::npos)
        << "got: " << s.Environment->size();
    // Besides holding the marker, the child's environment text must contain no "=Z:" entry and no
    // empty line.
    EXPECT_EQ(s.Environment->find(L"=Z:"), std::wstring::npos);
    EXPECT_EQ(s.Environment->find(L"\r\n\r\n"), std::wstring::npos);

    // Parts not asked for are not read; a null handle reads nothing.
    const TProcessStartup onlyCommand = ReadProcessStartup(child.Handle(), {true, false, false});
    EXPECT_TRUE(onlyCommand.CommandLine);
    EXPECT_FALSE(onlyCommand.Environment);
    EXPECT_FALSE(onlyCommand.ImagePath);
    EXPECT_FALSE(ReadProcessStartup(nullptr).CommandLine);
}

TEST(ProcessStartup, HalvingReadStopsAt256Bytes) {
    // Wine reads other processes through the kernel, which ignores page protection, so the failing reads
    // come from a fake: readable memory ends `room` bytes after the start.
    std::vector<std::size_t> asked;
    std::size_t room = 0;
    // Fake reader: it refuses any size above room, and otherwise fills the buffer and reports the
    // whole size as read. It logs every size it is asked for.
    const TMemoryRead read = [&](std::uint64_t, void* buffer, std::size_t size, std::size_t& got) {
        asked.push_back(size);
        if (size > room) return false;
        std::memset(buffer, 'x', size);
        got = size;
        return true;
    };
    room = 600;
    // With 600 bytes readable, each failed size is halved with the remainder dropped: 65535,
    // 32767, 16383, 8191, 4095, 2047 and 1023 all fail, then 511 fits.
    auto got = ReadHalvingDown(read, 0x1000, 65535);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->size(), 511u);
    EXPECT_EQ(asked, (std::vector<std::size_t>{65535, 32767, 16383, 8191, 4095, 2047, 1023, 511}));
    asked.clear();
    room = 300; // nothing of 256 bytes or more fits, and nothing smaller is tried
    EXPECT_FALSE(ReadHalvingDown(read, 0x1000, 65535));
    // 511 is the last size tried, because halving it gives 255, which is below the 256-byte floor.
    EXPECT_EQ(asked.back(), 511u);
    room = 5000;
    // A size that fits at once is read whole on the first try.
    EXPECT_EQ(ReadHalvingDown(read, 0x1000, 4096)->size(), 4096u);
}
