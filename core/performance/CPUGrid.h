#pragma once
// The grid of per-processor monitors: its shape for a processor count, and each monitor's cell.
#include <cstdint>

namespace vantora {

struct TCPUGridShape {
    // Two columns up to 8 processors, otherwise the greatest common divisor of the count and 8, never more
    // columns than processors.
    std::uint32_t Columns = 1;
    // The count divided by the columns, at least 1: the rows the grid is declared with.
    std::uint32_t Rows = 1;
    // The rows it takes to show every monitor (one more than declared for an odd count up to 8).
    std::uint32_t ShownRows = 1;
};
TCPUGridShape CPUGridShape(std::uint32_t ACount);

// Monitors are placed row by row in processor order.
struct TCPUGridCell {
    std::uint32_t Row = 0, Column = 0;
};
TCPUGridCell CPUGridCell(const TCPUGridShape& AShape, std::uint32_t AIndex);

// A cell's edges in a grid AWidth x AHeight: equal shares of the shown rows and columns, the rounding left
// to the last ones; neighbours share their edges, so the cells cover the grid without gaps or overlaps.
struct TCPUGridBounds {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
TCPUGridBounds CPUGridCellBounds(const TCPUGridShape& AShape, std::uint32_t AIndex, int AWidth, int AHeight);
// The processor whose cell holds the point AX, AY of that grid, or -1 (outside, or a cell past ACount).
std::int64_t CPUGridCellAt(const TCPUGridShape& AShape, std::uint32_t ACount, int AWidth, int AHeight, int AX,
                           int AY);

} // namespace vantora
