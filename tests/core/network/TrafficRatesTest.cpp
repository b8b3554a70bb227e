// Traffic rates of the Network page: per measured time, across counter wraps, with interfaces that come
// and go.
#include "core/network/TrafficRates.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(TrafficRates, FirstSampleRecordsAndLaterOnesDivideByTheMeasuredTime) {
    TTrafficSampler s;
    EXPECT_FALSE(s.Sample({{1, 1'000, 500}}, 10'000));
    // 1.5 s instead of the nominal second: 3,000 bytes received make 2 kB/s, not 3.
    auto r = s.Sample({{1, 4'000, 2'000}}, 11'500);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->DownloadKBps, 2.0);
    EXPECT_DOUBLE_EQ(r->UploadKBps, 1.0);
    // A second read in the same millisecond gives no rate and does not move the base.
    EXPECT_FALSE(s.Sample({{1, 5'000, 2'000}}, 11'500));
    r = s.Sample({{1, 6'000, 2'000}}, 12'500);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->DownloadKBps, 2.0);

    // After a network change the next sample only records.
    s.Reset();
    EXPECT_FALSE(s.Sample({{1, 9'000, 2'000}}, 13'500));
    EXPECT_TRUE(s.Sample({{1, 9'000, 2'000}}, 14'500));
}

TEST(TrafficRates, CountersThatWrapCountOnlyWhatTheyMoved) {
    const std::uint64_t max64 = ~std::uint64_t(0);
    struct TCase {
        std::uint64_t From, To;
        unsigned Bits;
        std::uint64_t Delta;
    };
    const TCase cases[] = {
        {max64 - 999, 1'000, 64, 2'000}, // 64-bit wrap
        {0xFFFFFC18u, 1'000, 32, 2'000}, // 32-bit counter of the older interface rows
        {100, 100, 64, 0},
        {5, 10, 32, 5},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(CounterDelta(c.From, c.To, c.Bits), c.Delta);
        TTrafficSampler s;
        s.Sample({{7, c.From, c.From, c.Bits}}, 0);
        const auto r = s.Sample({{7, c.To, c.To, c.Bits}}, 1'000);
        ASSERT_TRUE(r);
        EXPECT_DOUBLE_EQ(r->DownloadKBps, static_cast<double>(c.Delta) / 1000.0);
        EXPECT_DOUBLE_EQ(r->UploadKBps, static_cast<double>(c.Delta) / 1000.0);
    }
}

TEST(TrafficRates, InterfacesThatComeOrGoAddNothing) {
    TTrafficSampler s;
    s.Sample({{1, 1'000, 0}, {2, 50'000, 0}}, 0);
    // Interface 2 went away and interface 3 (with a large counter) came: only interface 1 counts.
    const auto r = s.Sample({{1, 3'000, 0}, {3, 90'000'000, 0}}, 1'000);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->DownloadKBps, 2.0);
    const auto next = s.Sample({{1, 3'000, 0}, {3, 90'001'000, 0}}, 2'000);
    ASSERT_TRUE(next);
    EXPECT_DOUBLE_EQ(next->DownloadKBps, 1.0);
}
