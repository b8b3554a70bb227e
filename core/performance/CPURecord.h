#pragma once
// One logical processor, and the per-processor table.
#include <cstdint>
#include <vector>

namespace vantora {

struct TCPURecord {
    std::uint32_t Number = 0;       // processor number from the frequency statistics, 0 until known
    double Usage = 0;               // percent busy in the last pass
    std::uint32_t CurrentClock = 0; // MHz
    std::uint32_t MaxClock = 0;     // MHz
    double _Fraction = 0; // share of the maximum frequency during the last pass, 0..1; 0 when unknown
};

struct TCPUData {
    std::vector<TCPURecord> Items; // one per logical processor

    // Index of the first item whose Number is ANumber, else -1.
    int GetNumberIndex(std::uint8_t ANumber) const;
};

} // namespace vantora
