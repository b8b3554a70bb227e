// The disk space reader: answers come from its worker thread and only for the root they were asked for, a
// disk that does not answer stalls no caller, and the worker ends without requests and comes back with one.
#include "engine/DiskSpaceReader.h"
#include "tests/support/Eventually.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace vantora;

namespace {

// Answers (letter - 'A' + 1) GB total and a quarter of it free, 0 for "Z:\"; or blocks until released.
struct TFakeVolumes {
    std::mutex Lock;
    std::condition_variable Released;
    bool Hang = false;
    std::atomic<int> Reads{0};
    std::atomic<DWORD> Thread{0};
    TDiskSpace Read(const std::wstring& ARoot) {
        ++Reads;
        Thread = GetCurrentThreadId();
        std::unique_lock lock(Lock);
        Released.wait(lock, [&] { return !Hang; });
        if (ARoot == L"Z:\\") return {};
        const std::int64_t total = (ARoot[0] - L'A' + 1) * (std::int64_t(1) << 30);
        return {total, total / 4};
    }
    void SetHang(bool AHang) {
        {
            std::lock_guard lock(Lock);
            Hang = AHang;
        }
        Released.notify_all();
    }
};

TDiskSpaceReader::TSource SourceOf(const std::shared_ptr<TFakeVolumes>& AVolumes) {
    return [AVolumes](const std::wstring& ARoot) { return AVolumes->Read(ARoot); };
}

} // namespace

TEST(DiskSpaceReader, AnswersOnItsOwnThreadForTheRootAskedAndAnEmptyOneForAMissingDisk) {
    auto volumes = std::make_shared<TFakeVolumes>();
    TDiskSpaceReader reader(SourceOf(volumes));
    EXPECT_FALSE(reader.Answer(L"C:\\"));
    reader.Request(L"C:\\");
    ASSERT_TRUE(test::Eventually([&] { return reader.Answer(L"C:\\").has_value(); }));
    EXPECT_EQ(*reader.Answer(L"C:\\"), (TDiskSpace{3LL << 30, (3LL << 30) / 4}));
    EXPECT_NE(volumes->Thread.load(), GetCurrentThreadId());
    EXPECT_FALSE(reader.Answer(L"D:\\")) << "an answer for another root";

    reader.Request(L"Z:\\");
    ASSERT_TRUE(test::Eventually([&] { return reader.Answer(L"Z:\\").has_value(); }));
    EXPECT_EQ(reader.Answer(L"Z:\\")->Total, 0);
    reader.Forget();
    EXPECT_FALSE(reader.Answer(L"Z:\\"));
}

TEST(DiskSpaceReader, ADiskThatDoesNotAnswerStallsNoOneAndTheWorkerEndsWhenIdle) {
    auto volumes = std::make_shared<TFakeVolumes>();
    {
        TDiskSpaceReader reader(SourceOf(volumes), std::chrono::milliseconds(50));
        reader.Request(L"D:\\");
        ASSERT_TRUE(test::Eventually([&] { return reader.Answer(L"D:\\").has_value(); }));
        // No request for longer than the idle time: the thread ends; the next request starts one again.
        ASSERT_TRUE(test::Eventually([&] { return !reader.Working(); }));
        volumes->SetHang(true);
        const auto start = std::chrono::steady_clock::now();
        reader.Request(L"E:\\");
        ASSERT_TRUE(test::Eventually([&] { return volumes->Reads == 2; }));
        EXPECT_TRUE(reader.Working());
        // Requests meanwhile return at once, pile up as one, and the last answer stands.
        for (int i = 0; i < 5; ++i)
            reader.Request(L"D:\\");
        EXPECT_EQ(volumes->Reads, 2);
        EXPECT_TRUE(reader.Answer(L"D:\\").has_value());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        volumes->SetHang(false);
        ASSERT_TRUE(test::Eventually([&] { return volumes->Reads == 3; }));
        ASSERT_TRUE(test::Eventually([&] { return reader.Answer(L"D:\\").has_value(); }));
        volumes->SetHang(true);
        reader.Request(L"F:\\");
        ASSERT_TRUE(test::Eventually([&] { return volumes->Reads == 4; }));
    }
    // The reader is gone while a read still hangs; the worker finishes on its own once released.
    volumes->SetHang(false);
    EXPECT_TRUE(test::Eventually([&] { return volumes.use_count() == 1; }));
}
