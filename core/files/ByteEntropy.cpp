/*
 * Counts byte values in a 256-slot histogram that can be fed in pieces, and turns the counts into
 * entropy only when asked.
 */
#include "core/files/ByteEntropy.h"
#include <cmath>

namespace vantora {

void TByteHistogram::Add(const std::uint8_t* AData, std::size_t ASize) {
    for (std::size_t i = 0; i < ASize; ++i)
        ++FCounts[AData[i]];
    FTotal += ASize;
}

double TByteHistogram::Entropy() const {
    if (FTotal == 0) return 0;
    const double total = static_cast<double>(FTotal);
    double sum = 0;
    // Values that never occur are skipped, since log2 of 0 is undefined. Example: two values seen
    // equally often give 1 bit.
    for (const std::uint64_t count : FCounts)
        if (count) {
            const double p = static_cast<double>(count) / total;
            sum -= p * std::log2(p);
        }
    return sum;
}

double ByteEntropy(const std::uint8_t* AData, std::size_t ASize) {
    TByteHistogram h;
    h.Add(AData, ASize);
    return h.Entropy();
}

} // namespace vantora
