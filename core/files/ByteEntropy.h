#pragma once
// The Shannon entropy of a run of bytes in bits per byte (0 to 8): how close the content is to random, which
// is what packed or encrypted executables look like.
#include <array>
#include <cstddef>
#include <cstdint>

namespace vantora {

// Occurrences of each byte value, fed in pieces (a large file is read one view at a time).
class TByteHistogram {
public:
    void Add(const std::uint8_t* AData, std::size_t ASize);
    std::uint64_t Total() const noexcept { return FTotal; }
    // -sum p log2 p over the values that occur, p = count / total; 0 for no bytes at all.
    double Entropy() const;

private:
    std::array<std::uint64_t, 256> FCounts{};
    std::uint64_t FTotal = 0;
};

double ByteEntropy(const std::uint8_t* AData, std::size_t ASize);

} // namespace vantora
