/*
 * Lays out one monitor per processor in a grid filled row by row. CPUGridShape picks the columns
 * and rows, and CPUGridCellBounds splits a pixel area into integer shares. CPUGridCellAt inverts
 * that split to find the processor under a point.
 */
#include "core/performance/CPUGrid.h"
#include <algorithm>
#include <numeric>

namespace vantora {

TCPUGridShape CPUGridShape(std::uint32_t ACount) {
    // A count of 0 is laid out as one processor.
    const std::uint32_t n = std::max<std::uint32_t>(ACount, 1);
    // 5 processors give 2 columns with 2 declared and 3 shown rows. 12 give a gcd of 4, so 4
    // columns by 3 rows. 9 give 1 column of 9.
    std::uint32_t columns = n <= 8 ? 2 : std::gcd(n, 8u);
    TCPUGridShape shape;
    shape.Rows = std::max<std::uint32_t>(n / columns, 1);
    // Only a single processor needs the min: it gets 1 column, not 2.
    shape.Columns = std::min(columns, n);
    shape.ShownRows = (n + shape.Columns - 1) / shape.Columns;
    return shape;
}

TCPUGridCell CPUGridCell(const TCPUGridShape& AShape, std::uint32_t AIndex) {
    const std::uint32_t columns = std::max<std::uint32_t>(AShape.Columns, 1);
    return {AIndex / columns, AIndex % columns};
}

namespace {

// Edge AIndex of AParts equal shares of ALength.
int ShareEdge(int ALength, std::uint32_t AIndex, std::uint32_t AParts) {
    // The 64-bit product keeps length times index from overflowing int. Width 100 in 3 parts gives
    // edges 0, 33, 66 and 100.
    return static_cast<int>(static_cast<std::int64_t>(ALength) * AIndex / std::max<std::uint32_t>(AParts, 1));
}

// The share of ALength that holds APos, or -1.
std::int64_t ShareAt(int ALength, std::uint32_t AParts, int APos) {
    if (APos < 0 || APos >= ALength || AParts == 0) return -1;
    // The estimate can be off by one against the floored edges, so the loops correct it. With
    // width 100, 3 parts and position 33, the estimate is 0 and moves to 1, whose edge is 33.
    std::uint32_t i = static_cast<std::uint32_t>(static_cast<std::int64_t>(APos) * AParts / ALength);
    while (i > 0 && APos < ShareEdge(ALength, i, AParts))
        --i;
    while (i + 1 < AParts && APos >= ShareEdge(ALength, i + 1, AParts))
        ++i;
    return i;
}

} // namespace

TCPUGridBounds CPUGridCellBounds(const TCPUGridShape& AShape, std::uint32_t AIndex, int AWidth, int AHeight) {
    const TCPUGridCell cell = CPUGridCell(AShape, AIndex);
    return {ShareEdge(AWidth, cell.Column, AShape.Columns), ShareEdge(AHeight, cell.Row, AShape.ShownRows),
            ShareEdge(AWidth, cell.Column + 1, AShape.Columns),
            ShareEdge(AHeight, cell.Row + 1, AShape.ShownRows)};
}

std::int64_t CPUGridCellAt(const TCPUGridShape& AShape, std::uint32_t ACount, int AWidth, int AHeight, int AX,
                           int AY) {
    const std::int64_t column = ShareAt(AWidth, AShape.Columns, AX),
                       row = ShareAt(AHeight, AShape.ShownRows, AY);
    if (column < 0 || row < 0) return -1;
    const std::int64_t index = row * AShape.Columns + column;
    // Points in the empty slots of the last row give -1: with 5 processors, row 2 column 1 is
    // index 5.
    return index < ACount ? index : -1;
}

} // namespace vantora
