// The disk temperature reader: answers arrive from its own thread, a drive that does not answer within the
// time limit shows no temperature and stalls no caller, and no second read starts meanwhile.
#include "engine/DiskTemperatureReader.h"
#include "tests/support/Eventually.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace vantora;

namespace {

// Answers 40 + the drive letter's distance from C, or blocks until released.
struct TFakeSmartDrive : IDiskTemperatureSource {
    std::mutex Lock;
    std::condition_variable Released;
    bool Hang = false;
    std::atomic<int> Reads{0};
    int ReadTemperature(const std::wstring& ADrive) override {
        ++Reads;
        std::unique_lock lock(Lock);
        Released.wait(lock, [&] { return !Hang; });
        return ADrive == L"Z:" ? 0 : 40 + (ADrive[0] - L'C');
    }
    void Release() {
        {
            std::lock_guard lock(Lock);
            Hang = false;
        }
        Released.notify_all();
    }
};

} // namespace

TEST(DiskTemperatureReader, AnswersPerDriveAndZeroWithoutOne) {
    auto drive = std::make_shared<TFakeSmartDrive>();
    TDiskTemperatureReader reader(drive, 2000);
    EXPECT_EQ(reader.Temperature(L"C:"), 0);
    reader.Request(L"D:");
    ASSERT_TRUE(test::Eventually([&] { return reader.Temperature(L"D:") == 41; }));
    // The answer belongs to its drive.
    EXPECT_EQ(reader.Temperature(L"C:"), 0);
    reader.Request(L"Z:");
    ASSERT_TRUE(test::Eventually([&] { return !reader.Busy(); }));
    EXPECT_EQ(reader.Temperature(L"Z:"), 0);
    TDiskTemperatureReader none(nullptr);
    none.Request(L"C:");
    EXPECT_FALSE(none.Busy());
}

TEST(DiskTemperatureReader, ADriveThatDoesNotAnswerStallsNoOneAndShowsNoTemperature) {
    auto drive = std::make_shared<TFakeSmartDrive>();
    {
        TDiskTemperatureReader reader(drive, 100);
        reader.Request(L"C:");
        ASSERT_TRUE(test::Eventually([&] { return !reader.Busy(); }));
        ASSERT_EQ(reader.Temperature(L"C:"), 40);

        drive->Hang = true;
        const auto start = std::chrono::steady_clock::now();
        reader.Request(L"C:");
        ASSERT_TRUE(test::Eventually([&] { return drive->Reads == 2; }));
        // Within the limit the last answer stands; past it, none.
        EXPECT_TRUE(test::Eventually([&] { return reader.Temperature(L"C:") == 0; }));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
        // No second read piles up behind the hanging one.
        for (int i = 0; i < 5; ++i)
            reader.Request(L"C:");
        EXPECT_EQ(drive->Reads, 2);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    // The reader is gone while the read still hangs; the thread finishes on its own once released.
    drive->Release();
    EXPECT_TRUE(test::Eventually([&] { return drive.use_count() == 1; }));
}
