#pragma once
// What the "CPU Thread Usage" grid shows of each logical processor: a 240-point usage history (the chart of
// its cell, 0..100) with the newest usage and clock (the gauge under the chart), and whether a tick changed
// any of it, so that the cell of a steady processor is not painted again. Storage is made once per
// processor count: a tick allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "core/controls/AreaChartData.h"

namespace vantora {

class TCPUGridHistory {
public:
    // ACount processors (at least one), every point 0.
    void Reset(std::uint32_t ACount);
    std::size_t Count() const noexcept { return FCells.size(); }

    // Moves processor AIndex's history on by one point and writes AUsage as the newest; true when what its
    // cell shows changed (the chart, or the gauge's usage or clock). A history that is flat at AUsage and a
    // clock that did not move change nothing.
    bool Add(std::size_t AIndex, double AUsage, std::uint32_t AClock);

    // The chart of a processor: one series, axis fixed at 100.
    const TAreaChartData& Chart(std::size_t AIndex) const { return FCells[AIndex].Chart; }
    double Usage(std::size_t AIndex) const { return FCells[AIndex].Chart.Values(0).Last(); }
    std::uint32_t Clock(std::size_t AIndex) const { return FCells[AIndex].Clock; }

private:
    struct TCell {
        TAreaChartData Chart;
        std::uint32_t Clock = 0;
        // How many of the newest points hold the newest value (at most the point count).
        std::size_t SteadyPoints = kChartPoints;
    };
    std::vector<TCell> FCells;
};

// The gauge text of processor AIndex ("CPU 3: 42.50% - 2400 MHz") and the chart's hint for one point
// ("CPU 3 - 43%"), written into ABuffer (cut to its size); the length written.
std::size_t CPUGaugeText(wchar_t* ABuffer, std::size_t ASize, std::size_t AIndex, double AUsage,
                         std::uint32_t AClock);
std::size_t CPUHintText(wchar_t* ABuffer, std::size_t ASize, std::size_t AIndex, double AUsage);

} // namespace vantora
