// The entropy of byte runs in bits per byte.
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "core/files/ByteEntropy.h"

using namespace vantora;

TEST(ByteEntropy, KnownDistributions) {
    // 1024 bytes holding each of the 256 values four times, an even spread that gives exactly 8
    // bits.
    std::vector<std::uint8_t> all(256 * 4);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<std::uint8_t>(i);
    const std::vector<std::uint8_t> one(1000, 0x41);
    // p = 1/2, 1/4, 1/4: 0.5 + 0.5 + 0.5 bits.
    const std::vector<std::uint8_t> mix{1, 1, 2, 3};
    // An empty run yields 0 rather than dividing by its zero length.
    EXPECT_DOUBLE_EQ(ByteEntropy(nullptr, 0), 0.0);
    EXPECT_DOUBLE_EQ(ByteEntropy(one.data(), one.size()), 0.0);
    EXPECT_DOUBLE_EQ(ByteEntropy(all.data(), all.size()), 8.0);
    EXPECT_DOUBLE_EQ(ByteEntropy(mix.data(), mix.size()), 1.5);
}

TEST(ByteEntropy, PiecesAddUpToTheWhole) {
    std::vector<std::uint8_t> data(10000);
    std::uint32_t x = 12345;
    for (auto& b : data) {
        // A linear congruential step with a fixed seed makes the data the same on every run, and
        // the top bits of each state are kept.
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 24 & 0x0F); // 16 values, roughly even: just under 4 bits
    }
    TByteHistogram h;
    // Splitting at 3333 shows that Add accumulates across calls. The total counts all 10000 bytes,
    // and the entropy matches the one-shot value exactly.
    h.Add(data.data(), 3333);
    h.Add(data.data() + 3333, data.size() - 3333);
    EXPECT_EQ(h.Total(), data.size());
    EXPECT_DOUBLE_EQ(h.Entropy(), ByteEntropy(data.data(), data.size()));
    EXPECT_GT(h.Entropy(), 3.9);
    EXPECT_LE(h.Entropy(), 4.0);
}
