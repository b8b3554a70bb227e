/*
 * Tests UpdateThreadCPUUsage, which sets a thread's CPU share from its cycle count against the
 * pass's total cycles, or, when no cycle count is given, from the change in its CPUTime sample
 * against the pass's total time. A first reading only lays a baseline, and shares that are
 * impossible count as 0.
 */
#include "core/process/ThreadCpuUsage.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(ThreadCpuUsage, FromCyclesOrTimesAfterTheFirstReading) {
    TThreadRecord t;
    t.CPUTime.Update(400);
    // Arguments are the thread, its cycle count, the total cycles and the total time.
    UpdateThreadCPUUsage(t, 1000, 4000, 1000); // first cycle reading: no difference yet
    EXPECT_EQ(t.CPUUsage, 0);
    // 2000 - 1000 = 1000 cycles out of 4000 gives 25 %.
    UpdateThreadCPUUsage(t, 2000, 4000, 1000);
    EXPECT_EQ(t.CPUUsage, 25);

    TThreadRecord u;
    u.CPUTime.Update(100);
    UpdateThreadCPUUsage(u, std::nullopt, 0, 1000);
    EXPECT_EQ(u.CPUUsage, 0);
    u.CPUTime.Update(300);
    // CPUTime rose 300 - 100 = 200 out of 1000, so 20 %; the average covers the first 0 and this
    // 20.
    UpdateThreadCPUUsage(u, std::nullopt, 0, 1000);
    EXPECT_EQ(u.CPUUsage, 20);
    EXPECT_EQ(u.MaxCPUUsage, 20);
    EXPECT_EQ(u.AvgCPUUsage, 10);
}

TEST(ThreadCpuUsage, ImpossibleSharesCountAsNothing) {
    for (double total : {100.0, 0.0, -1.0}) {
        TThreadRecord t;
        t.CPUTime.Update(0);
        // 500 out of 100 would be 500 %, and totals of 0 and -1 leave nothing to divide by.
        t.CPUTime.Update(500); // more than the machine had in the pass, or nothing to share
        UpdateThreadCPUUsage(t, std::nullopt, 0, total);
        EXPECT_EQ(t.CPUUsage, 0) << total;
    }
}
