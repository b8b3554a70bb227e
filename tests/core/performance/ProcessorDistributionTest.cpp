/*
 * Checks DistributionFraction, which compares two readings of per-processor state hit counts and
 * turns the hits gained in each state into a weighted percentage. Reading builds such a reading:
 * the processor count at offset 0, a table of 4-byte offsets, then one block per processor with
 * its number, its state count and its states. The function writes each record's _Fraction and
 * returns the overall fraction. For readings it cannot use it returns −1 and leaves the records
 * untouched.
 */
#include "core/performance/ProcessorDistribution.h"
#include "tests/core/ByteBuffer.h"
#include <gtest/gtest.h>

using namespace vantora;
using vantora::test::TByteBuffer;

namespace {

// A reading of ACount processors with the given states (hits, percent), 32-bit or 64-bit hit counts.
std::vector<std::uint8_t>
Reading(std::uint32_t ACount, std::vector<std::vector<std::pair<std::uint64_t, int>>> AStates, bool AHits64) {
    TByteBuffer b;
    b.Put32(0, ACount);
    // Processor blocks start right after the count and the offset table.
    std::size_t at = 4 + 4 * AStates.size();
    // A state entry holds the hits followed by the percent byte, padded to 8 bytes with 32-bit
    // hits or 16 bytes with 64-bit hits.
    const std::size_t size = AHits64 ? 16 : 8;
    for (std::size_t cpu = 0; cpu < AStates.size(); ++cpu) {
        b.Put32(4 + 4 * cpu, at);
        b.Put32(at, cpu);
        b.Put32(at + 4, AStates[cpu].size());
        for (std::size_t s = 0; s < AStates[cpu].size(); ++s) {
            const std::size_t st = at + 8 + s * size;
            b.Put(st, AStates[cpu][s].first, AHits64 ? 8 : 4);
            b.Put(st + (AHits64 ? 8 : 4), AStates[cpu][s].second, 1);
        }
        at += 8 + AStates[cpu].size() * size;
    }
    return b.Bytes;
}

} // namespace

TEST(ProcessorDistribution, FractionOfBothLayouts) {
    for (bool hits64 : {false, true}) {
        const auto before = Reading(2, {{{100, 100}, {100, 40}}, {{0, 100}, {0, 40}}}, hits64);
        const auto after = Reading(2, {{{130, 100}, {110, 40}}, {{0, 100}, {0, 40}}}, hits64);
        std::vector<TCPURecord> cpus(2);
        cpus[1]._Fraction = 0.5;
        // Processor 0: 30 hits at 100 % and 10 at 40 %; processor 1 counted nothing.
        EXPECT_NEAR(DistributionFraction(before, after, hits64, cpus), 0.85, 1e-12);
        EXPECT_NEAR(cpus[0]._Fraction, 0.85, 1e-12);
        // A processor with no new hits is set to 0, which overwrites the 0.5 put there before the
        // call.
        EXPECT_EQ(cpus[1]._Fraction, 0);
    }
}

TEST(ProcessorDistribution, UnusableReadingsLeaveTheProcessorsAlone) {
    const auto good = Reading(2, {{{1, 100}, {1, 50}}, {{1, 100}, {1, 50}}}, true);
    const auto later = Reading(2, {{{2, 100}, {1, 50}}, {{2, 100}, {1, 50}}}, true);
    struct TCase {
        const char* Name;
        std::vector<std::uint8_t> Previous, Current;
        std::size_t CPUs;
    };
    auto cut = later;
    cut.resize(cut.size() - 1);
    auto wild = later;
    // Byte 4 is the lowest byte of the first processor's offset in the table.
    wild[4] = 0xF0; // the first processor's offset points far outside
    const TCase cases[] = {
        {"other processor count", good, later, 3},
        {"three states", good, Reading(2, {{{2, 100}, {1, 50}, {0, 10}}, {{2, 100}, {1, 50}}}, true), 2},
        {"cut off", good, cut, 2},
        {"offset outside", good, wild, 2},
        {"nothing counted", good, good, 2},
        {"empty", {}, later, 2},
    };
    for (const TCase& c : cases) {
        std::vector<TCPURecord> cpus(c.CPUs);
        cpus[0]._Fraction = 0.25;
        // Every case must return −1: a count mismatch, a changed state count, truncated data, a
        // bad offset, no hits gained, or an empty previous reading.
        EXPECT_EQ(DistributionFraction(c.Previous, c.Current, true, cpus), -1) << c.Name;
        // The fraction is not checked for the reading with no hits gained.
        if (std::string(c.Name) != "nothing counted") {
            EXPECT_EQ(cpus[0]._Fraction, 0.25) << c.Name;
        }
    }
}
