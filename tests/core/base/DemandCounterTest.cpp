#include "core/base/DemandCounter.h"
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace vantora {
namespace {

struct DemandCounterFixture : ::testing::Test {
    std::vector<unsigned> Seen;
    std::optional<TDemandCounter> Counter{std::in_place, [this] { Seen.push_back(Counter->Held()); }};
};

TEST_F(DemandCounterFixture, ChangesOnlyWhenTheSetOfHeldBitsChanges) {
    auto a = Counter->Hold(0b01);
    auto b = Counter->Hold(0b11); // bit 0 twice, bit 1 new
    auto c = Counter->Hold(0b01); // nothing new
    EXPECT_EQ(Seen, (std::vector<unsigned>{0b01, 0b11}));
    b.Release();
    a.Release();
    EXPECT_EQ(Counter->Held(), 0b01u); // c still holds bit 0
    c.Release();
    c.Release(); // a second release is nothing
    EXPECT_EQ(Seen, (std::vector<unsigned>{0b01, 0b11, 0b01, 0b00}));
}

TEST_F(DemandCounterFixture, MovedTokensReleaseOnceAndOutliveTheirCounter) {
    TDemandCounter::TToken kept;
    {
        auto t = Counter->Hold(0b100);
        kept = std::move(t);
    } // the moved-from token releases nothing
    EXPECT_EQ(Counter->Held(), 0b100u);
    kept = Counter->Hold(0b001); // assignment releases what it held before
    EXPECT_EQ(Counter->Held(), 0b001u);
    Counter.reset();
    Seen.clear();
    kept.Release(); // the counter is gone: no call into it
    EXPECT_TRUE(Seen.empty());
}

} // namespace
} // namespace vantora
