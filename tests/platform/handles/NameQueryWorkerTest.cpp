#include "platform/handles/NameQueryWorker.h"
#include "platform/base/UniqueHandle.h"
#include "tests/support/Eventually.h"
#include <gtest/gtest.h>

using namespace vantora;
using namespace vantora::test;

namespace {

// Jobs whose object is an event: the runner names each job after its index, and blocks on the job whose
// object is the "stuck" event until the test lets it go.
struct NameQueryWorkerTest : testing::Test {
    TKernelHandle Release{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};

    TNameJobRunner Runner(HANDLE AStuck) {
        return [this, AStuck](TNameJob& AJob) {
            if (AJob.Object == AStuck) ::WaitForSingleObject(Release.Get(), INFINITE);
            AJob.Name = std::to_wstring(reinterpret_cast<std::uintptr_t>(AJob.Object));
        };
    }
    static std::vector<TNameJob> Jobs(std::initializer_list<HANDLE> AObjects) {
        std::vector<TNameJob> jobs;
        for (HANDLE h : AObjects)
            jobs.push_back({.Object = h});
        return jobs;
    }
};

} // namespace

TEST_F(NameQueryWorkerTest, OneWorkerServesEveryBatch) {
    TNameQueryWorker worker(std::chrono::milliseconds(100), Runner(nullptr));
    for (int round = 0; round < 3; ++round) {
        auto jobs = Jobs({reinterpret_cast<HANDLE>(4), reinterpret_cast<HANDLE>(8)});
        worker.Run(jobs);
        EXPECT_EQ(jobs[1].Name, L"8");
    }
    EXPECT_EQ(worker.WorkersStarted(), 1u);
    EXPECT_EQ(worker.Abandoned(), 0u);
}

TEST_F(NameQueryWorkerTest, AStuckQueryIsAbandonedAtTheLimitAndAFreshWorkerTakesTheRest) {
    HANDLE stuck = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), Release.Get(), ::GetCurrentProcess(), &stuck, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    TNameQueryWorker worker(std::chrono::milliseconds(100), Runner(stuck));
    auto jobs = Jobs({reinterpret_cast<HANDLE>(4), stuck, reinterpret_cast<HANDLE>(12)});
    const auto start = std::chrono::steady_clock::now();
    worker.Run(jobs);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(95));
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    EXPECT_EQ(jobs[0].Name, L"4");
    EXPECT_TRUE(jobs[1].Abandoned);
    EXPECT_FALSE(jobs[1].Name);
    EXPECT_EQ(jobs[2].Name, L"12");
    EXPECT_EQ(worker.WorkersStarted(), 2u);
    EXPECT_EQ(worker.Abandoned(), 1u);

    // The abandoned worker still holds the stuck object; once its query returns it closes it and ends.
    DWORD flags = 0;
    EXPECT_TRUE(::GetHandleInformation(stuck, &flags));
    ::SetEvent(Release.Get());
    EXPECT_TRUE(Eventually([&] { return !::GetHandleInformation(stuck, &flags); }));
    // The replacement goes on serving.
    auto more = Jobs({reinterpret_cast<HANDLE>(16)});
    worker.Run(more);
    EXPECT_EQ(more[0].Name, L"16");
    EXPECT_EQ(worker.WorkersStarted(), 2u);
}
