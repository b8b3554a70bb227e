/*
 * Asserts at compile time that system handles, affinities and window values keep their pointer
 * size. Then checks the process record's lifecycle: Initialize clears every field and gives the
 * record fresh thread, module and handle lists. Copies share those lists, and the lists outlive a
 * record that was finalized. Small lookups on thread and processor lists and the DPI awareness
 * names are checked as well.
 */
#include "core/performance/CPURecord.h"
#include "core/process/DpiAwareness.h"
#include "core/handles/HandleRecord.h"
#include "core/process/ProcessRecord.h"
#include "core/process/SampleData.h"
#include "core/windows/WindowRecord.h"
#include <gtest/gtest.h>
#include <type_traits>

using namespace vantora;

// Values the system hands out pointer-sized must not be narrowed.
static_assert(sizeof(THandleRecord::Handle) == sizeof(void*));
static_assert(sizeof(TProcessRecord::Handle) == sizeof(void*));
static_assert(sizeof(TProcessRecord::Affinity) == sizeof(void*));
static_assert(sizeof(TWindowRecord::WndProc) == sizeof(void*));
static_assert(sizeof(TWindowRecord::ClassInstance) == sizeof(void*));
static_assert(sizeof(VM_COUNTERS::WorkingSetSize) == sizeof(void*));

TEST(ProcessRecord, InitializeZeroesAndCreatesOwnLists) {
    TProcessRecord r;
    EXPECT_FALSE(r.ThreadList);
    r.PID = 42;
    r.Name = L"x.exe";
    r.VMCounters.PrivatePageCount = 7;
    r.Performance.CPUUsage.Update(50);
    r.Privileges.push_back({L"SeDebugPrivilege", L"Debug programs", 2});
    // Initialize resets every field set above, including the CPU usage accumulator and the
    // privilege list, and allocates new empty lists.
    r.Initialize();
    EXPECT_EQ(r.PID, 0u);
    EXPECT_TRUE(r.Name.empty());
    EXPECT_EQ(r.VMCounters, VM_COUNTERS{});
    EXPECT_EQ(r.Performance.CPUUsage.AccumulatedCount, 0u);
    EXPECT_TRUE(r.Privileges.empty());
    ASSERT_TRUE(r.ThreadList && r.ModuleList && r.HandleList);
    EXPECT_TRUE(r.ThreadList->empty() && r.ModuleList->empty() && r.HandleList->empty());

    TProcessRecord other;
    other.Initialize();
    // Each Initialize allocates its own lists, so two records never share them by accident.
    EXPECT_NE(other.ThreadList, r.ThreadList);
}

TEST(ProcessRecord, CopiesShareTheEngineListsAndOutliveTheOriginal) {
    TProcessRecord copy;
    {
        TProcessRecord engine;
        engine.Initialize();
        engine.Name = L"a.exe";
        // Copying a record shares its list pointers but copies its strings, so a renamed copy
        // leaves the engine's name alone.
        copy = engine;
        copy.Name = L"b.exe"; // strings are the copy's own
        EXPECT_EQ(engine.Name, L"a.exe");

        engine.ThreadList->push_back(TThreadRecord{.ID = 8});
        engine.HandleList->push_back(THandleRecord{.Handle = 0x10004});
        EXPECT_EQ(copy.IndexOfThread(8), 0); // the copy sees the live list
        // Finalize only drops the engine's reference. The copy's reference keeps the handle list
        // alive afterwards.
        engine.Finalize();
        EXPECT_FALSE(engine.ThreadList);
    }
    // The engine dropped its record; the copy's lists stay valid (ASan would flag a freed list here).
    ASSERT_EQ(copy.HandleList->size(), 1u);
    EXPECT_EQ((*copy.HandleList)[0].Handle, 0x10004u);
}

TEST(ProcessRecord, IndexOfThread) {
    TProcessRecord r;
    // Before Initialize there is no thread list, and the lookup gives −1 instead of dereferencing
    // it.
    EXPECT_EQ(r.IndexOfThread(0), -1); // no lists at all
    r.Initialize();
    EXPECT_EQ(r.IndexOfThread(0), -1);
    for (std::uint32_t id : {5u, 9u, 5u})
        r.ThreadList->push_back(TThreadRecord{.ID = id});
    // With duplicate ids the first match wins, so 5 is found at index 0.
    EXPECT_EQ(r.IndexOfThread(5), 0);
    EXPECT_EQ(r.IndexOfThread(9), 1);
    EXPECT_EQ(r.IndexOfThread(6), -1);
}

TEST(ProcessRecord, CountersReadAsHalves) {
    IO_COUNTERSEX io;
    io.ReadTransferCount.QuadPart = 0x0000000500000007ULL;
    // 0x0000000500000007 splits into low half 7 and high half 5.
    EXPECT_EQ(io.ReadTransferCount.LowPart(), 7u);
    EXPECT_EQ(io.ReadTransferCount.HighPart(), 5u);
}

TEST(CPUData, GetNumberIndex) {
    TCPUData d;
    EXPECT_EQ(d.GetNumberIndex(0), -1);
    d.Items = {{.Number = 256}, {.Number = 0}, {.Number = 3}, {.Number = 3}};
    // The whole Number is compared, so processor 256 does not match 0, and the second 3 is never
    // reached.
    EXPECT_EQ(d.GetNumberIndex(0), 1); // 256 is not processor 0 cut to 8 bits
    EXPECT_EQ(d.GetNumberIndex(3), 2);
    EXPECT_EQ(d.GetNumberIndex(1), -1);
}

TEST(DpiAwarenessName, NamesKnownValuesOnly) {
    const wchar_t* names[] = {L"Unavailable", L"Unaware",          L"System",
                              L"Per-Monitor", L"Per-Monitor (v2)", L"GDI Scaled"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(DpiAwarenessName(i), names[i]);
    // Values 0 to 5 are named, dpiUnawareGDIScaled shares the GDI Scaled name, and anything
    // outside that range gives an empty string.
    EXPECT_EQ(DpiAwarenessName(dpiUnawareGDIScaled), L"GDI Scaled");
    EXPECT_EQ(DpiAwarenessName(6), L"");
    EXPECT_EQ(DpiAwarenessName(-1), L"");
}
